// Tests of the main window's form windows: preloading, showing, closing.
#include "form_windows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_form_window.h"

namespace {

// Whole log lines are compared, so these must equal the addresses that the fake host gives out,
// session id included.
const std::string kEntry = "http://srv:8080/entry;jsessionid=S1";
const std::string kAddRecord = "http://srv:8080/addrecord;jsessionid=S1";

class FormWindowsTest : public ::testing::Test {
 protected:
  EventLog Events() {
    EventLog events;
    events.swap(log);
    return events;
  }
  // The cast is unchecked and holds only for windows made by the fake host. A null window stays
  // null, so it must not be dereferenced.
  static FakeFormWindow* Fake(FormWindow* window) { return static_cast<FakeFormWindow*>(window); }

  EventLog log;
  FakeFormWindowHost host{log};
  FormWindows windows{host};
};

// The add-record window is made first, so after preloading w1 is that window and w2 the web page
// window; later tests count on these numbers. A second call reloads the same two and creates none.
TEST_F(FormWindowsTest, PreloadingMakesBothWindowsHiddenAndThenReloadsThem) {
  windows.PreloadFormWindows();
  EXPECT_EQ(Events(), (EventLog{"w1 created", "w1 open " + kAddRecord, "w1 caption 添加数据", "w2 created",
                                "w2 open " + kEntry}));
  EXPECT_FALSE(Fake(windows.AddRecordWindow())->visible);
  EXPECT_FALSE(Fake(windows.WebPageWindow())->visible);

  windows.PreloadFormWindows();
  EXPECT_EQ(Events(), (EventLog{"w1 open " + kAddRecord, "w2 open " + kEntry}));
  EXPECT_EQ(windows.WindowCount(), 2u);
}

// The shown window w1 gets the content before its page loads and is filled later by its own timer,
// so no field is set here. The next preloaded window takes over address and title but no content.
TEST_F(FormWindowsTest, ShowingWithoutAPreloadedWindowOpensAFreshOneAndPreloadsAnother) {
  FormWindow* shown = windows.ShowWebPageWindow("http://p/", "标题", "内容");
  EXPECT_EQ(Events(), (EventLog{"w1 created", "w1 open " + kEntry, "w1 show", "w2 created", "w2 open " + kEntry}));
  EXPECT_EQ(shown->Page().Content(), "内容");
  FormWindow* preloaded = windows.WebPageWindow();
  ASSERT_NE(preloaded, shown);
  EXPECT_FALSE(Fake(preloaded)->visible);
  EXPECT_EQ(preloaded->Page().Url(), "http://p/");
  EXPECT_EQ(preloaded->Page().Title(), "标题");
  EXPECT_EQ(preloaded->Page().Content(), "");
}

// w2 is filled as it is shown, and w3 takes its place. The three windows are then w1 for adding
// records, the visible w2 and the hidden w3.
TEST_F(FormWindowsTest, ShowingUsesThePreloadedWindowAndLeavesExactlyOneBehind) {
  windows.PreloadFormWindows();
  FormWindow* preloaded = windows.WebPageWindow();
  Events();
  FormWindow* shown = windows.ShowWebPageWindow("u", "t", "c");
  EXPECT_EQ(shown, preloaded);
  EXPECT_EQ(Events(), (EventLog{"w2 show", "notice 正在处理:t 1", "set webpageurl=u", "set webpagetitle=t",
                                "set webpagecontent=c", "w3 created", "w3 open " + kEntry}));
  EXPECT_FALSE(Fake(windows.WebPageWindow())->visible);
  EXPECT_EQ(windows.WindowCount(), 3u);
}

// Unlike ShowWebPageWindow, the call returns the new hidden window and not the one it has just
// shown: w1 is shown, w2 comes back, and the next call shows w2.
TEST_F(FormWindowsTest, AddRecordShowsThePreloadedWindowAndPreloadsANewOne) {
  FormWindow* preloaded = windows.OpenAddRecordWindow();
  EXPECT_EQ(Events(), (EventLog{"w1 created", "w1 open " + kAddRecord, "w1 caption 添加数据", "w1 show",
                                "w2 created", "w2 open " + kAddRecord, "w2 caption 添加数据", "w2 hide"}));
  EXPECT_EQ(preloaded, windows.AddRecordWindow());

  windows.OpenAddRecordWindow();
  EXPECT_EQ(Events(), (EventLog{"w2 show", "w3 created", "w3 open " + kAddRecord, "w3 caption 添加数据", "w3 hide"}));
  EXPECT_TRUE(Fake(preloaded)->visible);
}

// The second call shows w2, which the first one preloaded, and preloads w3. Closing w1 and w2
// therefore leaves one window.
TEST_F(FormWindowsTest, TwoWindowsClosedBeforeTheTimerAreBothDestroyed) {
  FormWindow* first = windows.ShowWebPageWindow("u1", "t1", "c1");
  FormWindow* second = windows.ShowWebPageWindow("u2", "t2", "c2");
  windows.RegisterSenderWindow(first, 5);
  windows.RegisterSenderWindow(second, 6);
  Events();
  // CloseLater just starts the timer; the windows live on until DestroyClosingWindows, so a window
  // can ask for its own closing while its code still runs.
  windows.CloseLater(first);
  windows.CloseLater(second);
  windows.CloseLater(second);  // closed twice: destroyed once
  EXPECT_EQ(Events(), (EventLog{"close timer", "close timer", "close timer"}));

  windows.DestroyClosingWindows();
  EXPECT_EQ(Events(), (EventLog{"w1 destroyed", "w2 destroyed"}));
  // The sender entries go with the windows; otherwise a lookup would return a pointer to a
  // destroyed one.
  EXPECT_EQ(windows.SenderWindow(5), nullptr);
  EXPECT_EQ(windows.SenderWindow(6), nullptr);
  EXPECT_EQ(windows.WindowCount(), 1u);  // the preloaded one
  windows.DestroyClosingWindows();
  EXPECT_TRUE(Events().empty());
}

// Destroying the preloaded window also clears its pointer. The next show finds none and takes the
// path of a fresh window, w3, then preloads w4.
TEST_F(FormWindowsTest, AClosedPreloadedWindowIsReplacedAtTheNextUse) {
  windows.PreloadFormWindows();
  windows.CloseLater(windows.WebPageWindow());
  windows.DestroyClosingWindows();
  EXPECT_EQ(windows.WebPageWindow(), nullptr);
  Events();
  windows.ShowWebPageWindow("u", "t", "c");
  EXPECT_EQ(Events(), (EventLog{"w3 created", "w3 open " + kEntry, "w3 show", "w4 created", "w4 open " + kEntry}));
}

// The web page window is refreshed before the add-record window.
TEST_F(FormWindowsTest, SuccessRefreshesBothPreloadedWindows) {
  windows.PreloadFormWindows();
  Events();
  windows.RefreshPreloadedWindows();
  EXPECT_EQ(Events(), (EventLog{"w2 refresh", "w1 refresh"}));
}

// With creation refused, showing returns null, and preloading and refreshing have to cope with
// windows that do not exist.
TEST_F(FormWindowsTest, NoWindowCanBeCreated) {
  host.refuseWindows = true;
  EXPECT_EQ(windows.ShowWebPageWindow("u", "t", "c"), nullptr);
  EXPECT_EQ(windows.OpenAddRecordWindow(), nullptr);
  windows.PreloadFormWindows();
  windows.RefreshPreloadedWindows();
  EXPECT_EQ(windows.WindowCount(), 0u);
}

// The inner scope runs the destructor while the log still lives. At that point w1 and w3 are
// preloaded and w2 waits to be closed; each must be destroyed exactly once, though the close timer
// never fired.
TEST_F(FormWindowsTest, EveryWindowIsDestroyedAtTheEnd) {
  {
    FormWindows ending(host);
    ending.PreloadFormWindows();
    FormWindow* shown = ending.ShowWebPageWindow("u", "t", "c");
    ending.CloseLater(shown);
    Events();
  }
  EventLog events = Events();
  // Sorted because the order of destruction is not part of what is tested.
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (EventLog{"w1 destroyed", "w2 destroyed", "w3 destroyed"}));
}

}  // namespace
