// Tests of the toolbar messages against fake shared memory, a fake main
// window and fake form windows.
#include "toolbar_channel.h"

#include <gtest/gtest.h>

#include <map>
#include <new>

#include "fake_form_window.h"
#include "fake_registry.h"

namespace {

// The error the fake reports for an absent section; it comes back as "error box 2" when a block is
// missing.
constexpr std::uint32_t kFileNotFound = 2;
// The address a form window is expected to open. Its session id is the S1 that the tests put in
// the cookie text.
const std::string kEntry = "http://srv:8080/entry;jsessionid=S1";

class FakeSharedMemory : public SharedMemoryPort {
 public:
  std::map<std::string, std::string> sections;  // name -> text

  // On failure only `error` is set and `text` keeps its old value; on success it is the other way
  // round.
  bool ReadSection(const std::string& name, std::string& text, std::uint32_t& error) override {
    auto found = sections.find(name);
    if (found == sections.end()) {
      error = kFileNotFound;
      return false;
    }
    text = found->second;
    return true;
  }
  bool SectionExists(const std::string& name, std::uint32_t& error) override {
    if (sections.count(name)) return true;
    error = kFileNotFound;
    return false;
  }
};

// Writes each call as one line into the log it shares with the fake form windows, so a test can
// check the order across both.
class FakeChannelHost : public ToolbarChannelHost {
 public:
  explicit FakeChannelHost(EventLog& log) : log(log) {}
  void AnswerToolbar() override { log.push_back("answer"); }
  void ShowMissingBlockError(std::uint32_t error) override { log.push_back("error box " + std::to_string(error)); }
  void ApplySessionCookie(const std::string& cookies) override { log.push_back("cookie " + cookies); }
  void ClearSession() override { log.push_back("clear session"); }
  void SavePageAutomatically(std::string pageText) override {
    // Logged before the throw, so a test can see that the call was reached although it failed.
    log.push_back("save " + pageText);
    if (outOfMemory) throw std::bad_alloc();
  }
  void LookUpDefaultForm(std::string pageText) override {
    log.push_back("lookup " + pageText);
    if (outOfMemory) throw std::bad_alloc();
  }

  bool outOfMemory = false;  // queueing fails as a huge block would

 private:
  EventLog& log;
};

class ToolbarChannelTest : public ::testing::Test {
 protected:
  // Takes effect on the next message even though `settings` was built earlier; tests change the
  // value between two messages.
  void SetShowdlg(const std::string& value) { registry.SetString("SOFTWARE\\VellumoAppStore", "showdlg", value); }
  long Send(ToolbarMessage message, int sender) { return channel.OnToolbarMessage(message, sender); }
  // Empties the log as it returns it, so each call gives only the events since the last one.
  // Called without using the result, it drops the events of the set-up.
  EventLog Events() {
    EventLog events;
    events.swap(log);
    return events;
  }

  // Members are built in this order and the later ones are given the earlier ones, so the log must
  // come before both hosts and the channel must stay last.
  EventLog log;
  FakeRegistry registry;
  ProductSettings settings{registry, ServiceManagerConstants()};
  FakeSharedMemory memory;
  FakeChannelHost host{log};
  FakeFormWindowHost windowHost{log};
  FormWindows forms{windowHost};
  ToolbarChannel channel{memory, settings, host, forms};
};

TEST(CaptureBlockName, IsTheSenderAsASignedNumber) {
  EXPECT_EQ(CaptureBlockName(3), "LarksparMenoShare3");
  EXPECT_EQ(CaptureBlockName(-42), "LarksparMenoShare-42");
}

struct AutosaveCase {
  const char* name;
  const char* showdlg;  // nullptr: value absent
  const char* mode;
  // "save" is short for the save event with the whole block text, which the test puts together.
  EventLog events;
};

class Autosave : public ToolbarChannelTest, public ::testing::WithParamInterface<AutosaveCase> {};

TEST_P(Autosave, WithoutAWindowAnswersThenQueuesTheSaveOrDoesNothing) {
  if (GetParam().showdlg) SetShowdlg(GetParam().showdlg);
  // The layout of a page block: mode, address and title on a line each, then the content, which
  // may hold line breaks of its own.
  const std::string text = std::string(GetParam().mode) + "\r\nhttp://p/\r\n标题\r\n内容\r\n第二行";
  memory.sections["LarksparMenoShare7"] = text;
  EXPECT_EQ(Send(ToolbarMessage::PageAutosave, 7), 1);
  EventLog expected;
  for (const std::string& event : GetParam().events) expected.push_back(event == "save" ? "save " + text : event);
  EXPECT_EQ(Events(), expected);
}

// Only showdlg "1" together with mode "0" queues nothing. An absent showdlg counts as off, and "
// 0" with its leading space is not mode "0".
INSTANTIATE_TEST_SUITE_P(
    Cases, Autosave,
    ::testing::Values(
        AutosaveCase{"WindowModeDoesNothing", "1", "0", {"answer"}},
        AutosaveCase{"ShowdlgOffSubmits", "0", "0", {"answer", "save"}},
        AutosaveCase{"ShowdlgAbsentSubmits", nullptr, "0", {"answer", "save"}},
        AutosaveCase{"ModeOneSubmits", "1", "1", {"answer", "save"}},
        AutosaveCase{"ModeIsComparedExactly", "1", " 0", {"answer", "save"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolbarChannelTest, ASenderWithAWindowIsRefilledWhateverThePreferences) {
  SetShowdlg("1");
  memory.sections["LarksparMenoShare4"] = "0\r\nhttp://p/\r\n标题\r\nJSESSIONID=S1";
  Send(ToolbarMessage::PageOpen, 4);
  FormWindow* window = forms.SenderWindow(4);
  ASSERT_NE(window, nullptr);
  // Reports the record form as loaded, so that the autosave below has a form to fill.
  window->Page().OnDocumentComplete("http://srv/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1");
  Events();

  // Mode "1" would queue a save for a sender without a window. Here neither showdlg value leads to
  // a save, because sender 4 has one.
  for (const char* showdlg : {"1", "0"}) {
    SetShowdlg(showdlg);
    memory.sections["LarksparMenoShare4"] = "1\r\nhttp://q/\r\n新标题\r\n新内容\r\n更多";
    EXPECT_EQ(Send(ToolbarMessage::PageAutosave, 4), 1);
    EXPECT_EQ(Events(), (EventLog{"answer", "w1 show", "set webpageurl=http://q/", "set webpagetitle=新标题",
                                  "set webpagecontent=新内容\r\n更多", "script setvarcontent() javascript",
                                  "notice 解析完毕:新标题 1"}));
  }
}

TEST_F(ToolbarChannelTest, PageOpenInWindowModeShowsAWindowForTheSender) {
  SetShowdlg("1");
  memory.sections["LarksparMenoShare9"] = "0\r\nhttp://p/\r\n标题\r\na=1; JSESSIONID=S1";
  EXPECT_EQ(Send(ToolbarMessage::PageOpen, 9), 1);
  // The cookie is applied before a window opens its address. The second window is created and
  // opened but not shown.
  EXPECT_EQ(Events(), (EventLog{"answer", "cookie a=1; JSESSIONID=S1", "w1 created", "w1 open " + kEntry, "w1 show",
                                "w2 created", "w2 open " + kEntry}));
  ASSERT_NE(forms.SenderWindow(9), nullptr);
  EXPECT_EQ(forms.SenderWindow(9)->Page().Url(), "http://p/");
  // In a page-open block the part after the title is the cookie text, so it must not end up as the
  // page's content.
  EXPECT_EQ(forms.SenderWindow(9)->Page().Content(), "");
}

TEST_F(ToolbarChannelTest, PageOpenOtherwiseOnlyQueuesTheLookup) {
  SetShowdlg("0");
  const std::string text = "0\r\nhttp://p/\r\n标题\r\nJSESSIONID=S1\r\n";
  memory.sections["LarksparMenoShare9"] = text;
  Send(ToolbarMessage::PageOpen, 9);
  // The lookup gets the block unchanged, with its final line break, while the cookie comes without
  // it.
  EXPECT_EQ(Events(), (EventLog{"answer", "cookie JSESSIONID=S1", "lookup " + text}));
  EXPECT_EQ(forms.SenderWindow(9), nullptr);
}

TEST_F(ToolbarChannelTest, CookieMessagesTakeTheWholeBlock) {
  memory.sections["LarksparMenoShare1"] = "a=1; JSESSIONID=S1\r\nb";
  EXPECT_EQ(Send(ToolbarMessage::OpenAddRecord, 1), 1);
  EventLog events = Events();
  // Only the first two events matter here; the window events that follow are left unchecked.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "answer");
  EXPECT_EQ(events[1], "cookie a=1; JSESSIONID=S1\r\nb");
  EXPECT_NE(forms.AddRecordWindow(), nullptr);

  EXPECT_EQ(Send(ToolbarMessage::SessionRefresh, 1), 1);
  events = Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "answer");
  EXPECT_EQ(events[1], "cookie a=1; JSESSIONID=S1\r\nb");
  EXPECT_NE(forms.WebPageWindow(), nullptr);
}

TEST_F(ToolbarChannelTest, SessionClearNeedsTheBlockButNotItsText) {
  // A block that exists but is empty is enough, unlike a missing one, which brings up the error
  // box.
  memory.sections["LarksparMenoShare2"] = "";
  EXPECT_EQ(Send(ToolbarMessage::SessionClear, 2), 1);
  EXPECT_EQ(Events(), (EventLog{"answer", "clear session"}));
}

TEST_F(ToolbarChannelTest, AMissingBlockAnswersFirstThenShowsTheErrorBoxAndChangesNothing) {
  SetShowdlg("1");
  for (ToolbarMessage message : {ToolbarMessage::PageAutosave, ToolbarMessage::PageOpen,
                                 ToolbarMessage::OpenAddRecord, ToolbarMessage::SessionRefresh,
                                 ToolbarMessage::SessionClear}) {
    EXPECT_EQ(Send(message, 5), 1);
    EXPECT_EQ(Events(), (EventLog{"answer", "error box 2"}));
  }
  // With showdlg "1" a page-open would have created windows, so zero shows that handling stopped
  // at the missing block.
  EXPECT_EQ(forms.WindowCount(), 0u);
}

TEST_F(ToolbarChannelTest, ADestroyedWindowNoLongerServesItsSender) {
  SetShowdlg("1");
  memory.sections["LarksparMenoShare4"] = "0\r\nhttp://p/\r\n标题\r\nJSESSIONID=S1";
  Send(ToolbarMessage::PageOpen, 4);
  // Closing takes two steps: the window is first marked, then destroyed by the next call.
  forms.CloseLater(forms.SenderWindow(4));
  forms.DestroyClosingWindows();
  Events();

  // With showdlg off, a sender without a window gets a save. Left at "1", mode "0" would do
  // nothing and prove less.
  SetShowdlg("0");
  memory.sections["LarksparMenoShare4"] = "0\r\nu\r\nt\r\nc";
  Send(ToolbarMessage::PageAutosave, 4);
  EXPECT_EQ(Events(), (EventLog{"answer", "save 0\r\nu\r\nt\r\nc"}));
}

TEST_F(ToolbarChannelTest, AFailureInsideTheHandlingEndsItSilentlyAndStillAnswersOne) {
  // showdlg stays unset, so the page-open takes the lookup path, which throws as the save does.
  // Neither failure brings up an error box.
  host.outOfMemory = true;
  const std::string page = "0\r\nhttp://p/\r\n标题\r\nJSESSIONID=S1";
  memory.sections["LarksparMenoShare5"] = page;
  EXPECT_EQ(Send(ToolbarMessage::PageAutosave, 5), 1);
  EXPECT_EQ(Send(ToolbarMessage::PageOpen, 5), 1);
  EXPECT_EQ(Events(), (EventLog{"answer", "save " + page, "answer", "cookie JSESSIONID=S1", "lookup " + page}));
}

}  // namespace
