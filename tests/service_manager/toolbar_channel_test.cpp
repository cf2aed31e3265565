// Tests of the toolbar messages against fake shared memory, a fake main
// window and fake form windows.
#include "toolbar_channel.h"

#include <gtest/gtest.h>

#include <map>
#include <new>

#include "fake_form_window.h"
#include "fake_registry.h"

namespace {

constexpr std::uint32_t kFileNotFound = 2;
const std::string kEntry = "http://srv:8080/entry;jsessionid=S1";

class FakeSharedMemory : public SharedMemoryPort {
 public:
  std::map<std::string, std::string> sections;  // name -> text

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

class FakeChannelHost : public ToolbarChannelHost {
 public:
  explicit FakeChannelHost(EventLog& log) : log(log) {}
  void ShowMissingBlockError(std::uint32_t error) override { log.push_back("error box " + std::to_string(error)); }
  void ApplySessionCookie(const std::string& cookies) override { log.push_back("cookie " + cookies); }
  void ClearSession() override { log.push_back("clear session"); }
  bool PreparePage(const std::string& pageText) override {
    log.push_back("prepare " + pageText);
    if (outOfMemory) throw std::bad_alloc();
    return defaultFormFound;
  }
  void StartWorker() override { log.push_back("worker"); }
  void ShowTrayNotice(const std::string& message, const std::string& title, const std::string& flag) override {
    log.push_back("notice " + title + ":" + message + " " + flag);
  }

  bool defaultFormFound = true;
  bool outOfMemory = false;  // PreparePage fails as a huge reply would

 private:
  EventLog& log;
};

class ToolbarChannelTest : public ::testing::Test {
 protected:
  void SetShowdlg(const std::string& value) { registry.SetString("SOFTWARE\\VellumoAppStore", "showdlg", value); }
  long Send(ToolbarMessage message, int sender) { return channel.OnToolbarMessage(message, sender); }
  EventLog Events() {
    EventLog events;
    events.swap(log);
    return events;
  }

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
  bool defaultFormFound;
  EventLog events;
};

class Autosave : public ToolbarChannelTest, public ::testing::WithParamInterface<AutosaveCase> {};

TEST_P(Autosave, WithoutAWindowSubmitsOrDoesNothing) {
  if (GetParam().showdlg) SetShowdlg(GetParam().showdlg);
  host.defaultFormFound = GetParam().defaultFormFound;
  const std::string text = std::string(GetParam().mode) + "\r\nhttp://p/\r\n标题\r\n内容\r\n第二行";
  memory.sections["LarksparMenoShare7"] = text;
  EXPECT_EQ(Send(ToolbarMessage::PageAutosave, 7), 1);
  EventLog expected;
  for (const std::string& event : GetParam().events) expected.push_back(event == "prepare" ? "prepare " + text : event);
  EXPECT_EQ(Events(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Autosave,
    ::testing::Values(
        AutosaveCase{"WindowModeDoesNothing", "1", "0", true, {}},
        AutosaveCase{"ShowdlgOffSubmits", "0", "0", true, {"prepare", "worker", "notice 正在处理:标题 1"}},
        AutosaveCase{"ShowdlgAbsentSubmits", nullptr, "0", true, {"prepare", "worker", "notice 正在处理:标题 1"}},
        AutosaveCase{"ModeOneSubmits", "1", "1", true, {"prepare", "worker", "notice 正在处理:标题 1"}},
        AutosaveCase{"ModeIsComparedExactly", "1", " 0", true, {"prepare", "worker", "notice 正在处理:标题 1"}},
        AutosaveCase{"NoDefaultForm", "0", "1", false,
                     {"prepare", std::string("notice 错误:") + kNoDefaultFormHint + " 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolbarChannelTest, ASenderWithAWindowIsRefilledWhateverThePreferences) {
  SetShowdlg("1");
  memory.sections["LarksparMenoShare4"] = "0\r\nhttp://p/\r\n标题\r\nJSESSIONID=S1";
  Send(ToolbarMessage::PageOpen, 4);
  FormWindow* window = forms.SenderWindow(4);
  ASSERT_NE(window, nullptr);
  window->Page().OnDocumentComplete("http://srv/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1");
  Events();

  for (const char* showdlg : {"1", "0"}) {
    SetShowdlg(showdlg);
    memory.sections["LarksparMenoShare4"] = "1\r\nhttp://q/\r\n新标题\r\n新内容\r\n更多";
    EXPECT_EQ(Send(ToolbarMessage::PageAutosave, 4), 1);
    EXPECT_EQ(Events(), (EventLog{"w1 show", "set webpageurl=http://q/", "set webpagetitle=新标题",
                                  "set webpagecontent=新内容\r\n更多", "script setvarcontent() javascript",
                                  "notice 解析完毕:新标题 1"}));
  }
}

TEST_F(ToolbarChannelTest, PageOpenInWindowModeShowsAWindowForTheSender) {
  SetShowdlg("1");
  memory.sections["LarksparMenoShare9"] = "0\r\nhttp://p/\r\n标题\r\na=1; JSESSIONID=S1";
  EXPECT_EQ(Send(ToolbarMessage::PageOpen, 9), 1);
  EXPECT_EQ(Events(), (EventLog{"cookie a=1; JSESSIONID=S1", "w1 created", "w1 open " + kEntry, "w1 show",
                                "w2 created", "w2 open " + kEntry}));
  ASSERT_NE(forms.SenderWindow(9), nullptr);
  EXPECT_EQ(forms.SenderWindow(9)->Page().Url(), "http://p/");
  EXPECT_EQ(forms.SenderWindow(9)->Page().Content(), "");
}

TEST_F(ToolbarChannelTest, PageOpenOtherwiseOnlyPreparesTheSubmitter) {
  SetShowdlg("0");
  const std::string text = "0\r\nhttp://p/\r\n标题\r\nJSESSIONID=S1\r\n";
  memory.sections["LarksparMenoShare9"] = text;
  host.defaultFormFound = false;
  Send(ToolbarMessage::PageOpen, 9);
  EXPECT_EQ(Events(), (EventLog{"cookie JSESSIONID=S1", "prepare " + text}));
  EXPECT_EQ(forms.SenderWindow(9), nullptr);
}

TEST_F(ToolbarChannelTest, CookieMessagesTakeTheWholeBlock) {
  memory.sections["LarksparMenoShare1"] = "a=1; JSESSIONID=S1\r\nb";
  EXPECT_EQ(Send(ToolbarMessage::OpenAddRecord, 1), 1);
  EventLog events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "cookie a=1; JSESSIONID=S1\r\nb");
  EXPECT_NE(forms.AddRecordWindow(), nullptr);

  EXPECT_EQ(Send(ToolbarMessage::SessionRefresh, 1), 1);
  events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "cookie a=1; JSESSIONID=S1\r\nb");
  EXPECT_NE(forms.WebPageWindow(), nullptr);
}

TEST_F(ToolbarChannelTest, SessionClearNeedsTheBlockButNotItsText) {
  memory.sections["LarksparMenoShare2"] = "";
  EXPECT_EQ(Send(ToolbarMessage::SessionClear, 2), 1);
  EXPECT_EQ(Events(), (EventLog{"clear session"}));
}

TEST_F(ToolbarChannelTest, AMissingBlockShowsTheErrorBoxAndChangesNothing) {
  SetShowdlg("1");
  for (ToolbarMessage message : {ToolbarMessage::PageAutosave, ToolbarMessage::PageOpen,
                                 ToolbarMessage::OpenAddRecord, ToolbarMessage::SessionRefresh,
                                 ToolbarMessage::SessionClear}) {
    EXPECT_EQ(Send(message, 5), 1);
    EXPECT_EQ(Events(), (EventLog{"error box 2"}));
  }
  EXPECT_EQ(forms.WindowCount(), 0u);
}

TEST_F(ToolbarChannelTest, ADestroyedWindowNoLongerServesItsSender) {
  SetShowdlg("1");
  memory.sections["LarksparMenoShare4"] = "0\r\nhttp://p/\r\n标题\r\nJSESSIONID=S1";
  Send(ToolbarMessage::PageOpen, 4);
  forms.CloseLater(forms.SenderWindow(4));
  forms.DestroyClosingWindows();
  Events();

  SetShowdlg("0");
  memory.sections["LarksparMenoShare4"] = "0\r\nu\r\nt\r\nc";
  Send(ToolbarMessage::PageAutosave, 4);
  EXPECT_EQ(Events(), (EventLog{"prepare 0\r\nu\r\nt\r\nc", "worker", "notice 正在处理:t 1"}));
}

TEST_F(ToolbarChannelTest, AFailureInsideTheHandlingEndsItSilentlyAndStillAnswersOne) {
  host.outOfMemory = true;
  const std::string page = "0\r\nhttp://p/\r\n标题\r\nJSESSIONID=S1";
  memory.sections["LarksparMenoShare5"] = page;
  EXPECT_EQ(Send(ToolbarMessage::PageAutosave, 5), 1);
  EXPECT_EQ(Send(ToolbarMessage::PageOpen, 5), 1);
  // Nothing after the failure: no worker, no notice.
  EXPECT_EQ(Events(), (EventLog{"prepare " + page, "cookie JSESSIONID=S1", "prepare " + page}));
}

}  // namespace
