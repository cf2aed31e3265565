// The record submitter on the real WinInet against the stand-in application
// server: automatic saves stored byte for byte with the browser's session,
// the failures that hand the page over to a test owner window (which records
// WM_SHOW_CAPTURE_WINDOW), a refusal that does not, and shutdown while a
// hand-over is under way.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture_window_link.h"
#include "messages.h"
#include "product_settings.h"
#include "record_entry.h"
#include "record_submitter.h"
#include "server_session.h"
#include "stand_in_control.h"
#include "temp_spool_folder.h"
#include "utf8.h"
#include "win32_registry.h"
#include "wininet_session.h"

namespace {

const char kSession[] = "wine-session-1";
const PageFieldNames kStandInFields{"pagecontent", "pagetitle", "pageurl"};

struct Notice {
  std::string message, title, flag;
  bool operator==(const Notice&) const = default;
};

// A plain window on the test thread standing in for the main window: it
// takes the pending fields when WM_SHOW_CAPTURE_WINDOW arrives.
class TestOwnerWindow {
 public:
  TestOwnerWindow()
      : link([this](const std::string& message, const std::string& title, const std::string& flag) {
          std::lock_guard<std::mutex> lock(mutex);
          notices.push_back({message, title, flag});
        }) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellumoCaptureOwnerTest";
    RegisterClassA(&windowClass);
    window = CreateWindowA("VellumoCaptureOwnerTest", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    link.Attach(window);
  }
  ~TestOwnerWindow() { Destroy(); }

  void Destroy() {
    link.Detach();
    if (window) DestroyWindow(window);
    window = nullptr;
  }
  std::vector<Notice> Notices() {
    std::lock_guard<std::mutex> lock(mutex);
    return notices;
  }

  CaptureWindowLink link;
  std::vector<PendingFields> shown;  // window thread only
  int captureMessages = 0;

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TestOwnerWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message != WM_SHOW_CAPTURE_WINDOW || !self) return DefWindowProcA(window, message, wParam, lParam);
    ++self->captureMessages;
    if (auto fields = self->link.TakePendingFields()) self->shown.push_back(std::move(*fields));
    return 0;
  }

  HWND window = nullptr;
  std::mutex mutex;
  std::vector<Notice> notices;
};

class RecordSubmitterWithStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    stand_in::InstallOptions options;
    options.sessions = {kSession};
    server = std::make_unique<stand_in::StandInInstallation>(options);
    ASSERT_TRUE(server->Ready());
    ASSERT_TRUE(server->StartProcess());
    submitter = std::make_unique<CRecordSubmitter>(internet, settings);
    ApplySessionCookie(internet, settings, std::string("a=1; JSESSIONID=") + kSession + "; b=2",
                       submitter->sessionId);
  }
  void TearDown() override {
    submitter.reset();
    if (server) server->StopProcess();
  }
  // Waits until the worker has saved everything queued; the owner window is
  // on this thread, so its hand-overs are taken meanwhile.
  void Finish() { submitter.reset(); }

  Win32Registry registry;
  ProductSettings settings{registry, ServiceManagerConstants()};
  Win32Internet internet;
  std::unique_ptr<stand_in::StandInInstallation> server;
  std::unique_ptr<CRecordSubmitter> submitter;
  TestOwnerWindow owner;
};

// The request heads of the log that start with `requestLine`.
std::vector<std::string> RequestHeads(const std::string& log, const std::string& requestLine) {
  std::vector<std::string> heads;
  std::size_t start = 0;
  for (std::size_t end; (end = log.find("\r\n\r\n", start)) != std::string::npos; start = end + 4) {
    const std::string head = log.substr(start, end - start);
    if (head.rfind(requestLine, 0) == 0) heads.push_back(head);
  }
  return heads;
}

TEST_F(RecordSubmitterWithStandIn, AChinesePageBecomesOneRecordHoldingExactlyTheCapturedText) {
  // Narrow literals are GBK bytes, as the toolbar writes them.
  const std::string block = "0\r\nhttp://example.cn/新闻?id=1&x=]]>\r\n网页标题 ]]> 测试\r\n第一行\r\n第二行 ]]> 完";
  submitter->SavePageAutomatically(block, &owner.link);
  Finish();

  const auto records = server->ReadRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].status, 201);
  EXPECT_EQ(records[0].target, std::string("/vellumo/service/s/standin-space-1/forms/standin-form-1/records") +
                                   "?serviceId=" + stand_in::kStandInRecordServiceId);
  const CapturedPage utf8Page{"0", Utf8(u8"http://example.cn/新闻?id=1&x=]]>"), Utf8(u8"网页标题 ]]> 测试"),
                              Utf8(u8"第一行\r\n第二行 ]]> 完")};
  EXPECT_EQ(records[0].body, BuildEntryXml(stand_in::kStandInFormId, kStandInFields, utf8Page));
  EXPECT_NE(records[0].body.find("<pagetitle><![CDATA[" + Utf8(u8"网页标题 ]]]]><![CDATA[> 测试") + "]]></pagetitle>"),
            std::string::npos);

  EXPECT_EQ(owner.Notices(),
            (std::vector<Notice>{{utf8Page.title, "正在处理", "0"}, {utf8Page.title, "保存成功", "0"}}));
  EXPECT_EQ(owner.captureMessages, 0);

  // The session travels as path parameter and as WinInet's cookie.
  const std::string log = server->ReadRequestLog();
  const auto lookups = RequestHeads(log, std::string("GET /vellumo/html/form/addRecordWebPage.jsp;jsessionid=") + kSession + " ");
  ASSERT_EQ(lookups.size(), 2u);  // before "正在处理" and afresh before the POST
  for (const auto& head : lookups) EXPECT_NE(head.find(std::string("JSESSIONID=") + kSession), std::string::npos) << head;
  const auto posts = RequestHeads(log, "POST /vellumo/service/s/standin-space-1/forms/standin-form-1/records");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_NE(posts[0].find(std::string("JSESSIONID=") + kSession), std::string::npos) << posts[0];
}

TEST_F(RecordSubmitterWithStandIn, TwoPagesInQuickSuccessionAreBothStoredInOrder) {
  submitter->SavePageAutomatically("0\r\nhttp://a/\r\n一\r\n甲", &owner.link);
  submitter->SavePageAutomatically("1\r\nhttp://b/\r\n二\r\n乙", &owner.link);
  Finish();
  const auto records = server->ReadRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].body, BuildEntryXml(stand_in::kStandInFormId, kStandInFields,
                                           {"0", "http://a/", Utf8(u8"一"), Utf8(u8"甲")}));
  EXPECT_EQ(records[1].body, BuildEntryXml(stand_in::kStandInFormId, kStandInFields,
                                           {"1", "http://b/", Utf8(u8"二"), Utf8(u8"乙")}));
}

TEST_F(RecordSubmitterWithStandIn, InvalidBytesAreStoredAsReplacementsWithNothingCutShort) {
  // A lead byte with an invalid trail byte, and a lead byte that ends the page.
  submitter->SavePageAutomatically("0\r\nu\r\nt\r\n前\x81\x7F后\xB1", &owner.link);
  Finish();
  const auto records = server->ReadRecords();
  ASSERT_EQ(records.size(), 1u);
  const std::string& body = records[0].body;
  const std::size_t before = body.find(Utf8(u8"前"));
  const std::size_t after = body.find(Utf8(u8"后"), before);
  ASSERT_NE(before, std::string::npos) << body;
  ASSERT_NE(after, std::string::npos) << body;
  EXPECT_GT(after, before + 3) << "the broken sequence left nothing behind";
  EXPECT_NE(body.find("]]></pagecontent>", after + 3), std::string::npos);
  EXPECT_GT(body.find("]]></pagecontent>"), after + 3) << "the last lead byte left nothing behind";
}

TEST_F(RecordSubmitterWithStandIn, ControlCharactersXmlForbidsAreStoredAsReplacements) {
  // A page copied out of a PDF: \x01 and a form feed in title and content.
  submitter->SavePageAutomatically("0\r\nhttp://a/\r\n标\x01题\r\n第一页\x0C第二页\x01", &owner.link);
  Finish();
  const auto records = server->ReadRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].status, 201);
  const std::string mark = "\xEF\xBF\xBD";
  const CapturedPage stored{"0", "http://a/", Utf8(u8"标") + mark + Utf8(u8"题"),
                            Utf8(u8"第一页") + mark + Utf8(u8"第二页") + mark};
  EXPECT_EQ(records[0].body, BuildEntryXml(stand_in::kStandInFormId, kStandInFields, stored));
  EXPECT_NE(records[0].body.find("<pagecontent attachment=\"true\"><![CDATA[0\r\n" + stored.content + "]]>"),
            std::string::npos)
      << records[0].body;
  EXPECT_EQ(records[0].body.find_first_of("\x01\x0C"), std::string::npos);
  // Only the body needs the marks: the notices show the title as captured.
  const std::string title = Utf8(u8"标\x01题");
  EXPECT_EQ(owner.Notices(), (std::vector<Notice>{{title, "正在处理", "0"}, {title, "保存成功", "0"}}));
}

TEST_F(RecordSubmitterWithStandIn, ARefusalWithAnErrorElementShowsItsInfoAndHandsNothingOver) {
  ASSERT_TRUE(server->SetAnswer("record", "200\n\n" + Utf8(u8"<error><info>表单已满</info></error>")));
  submitter->SavePageAutomatically("0\r\nu\r\nt\r\nc", &owner.link);
  Finish();
  EXPECT_EQ(owner.Notices(), (std::vector<Notice>{{"t", "正在处理", "0"}, {Utf8(u8"表单已满"), "错误", "0"}}));
  EXPECT_EQ(owner.captureMessages, 0);
}

struct FailedPost {
  const char* name;
  const char* answer;
  const char* notice;
};

class FailedPostWithStandIn : public RecordSubmitterWithStandIn,
                              public ::testing::WithParamInterface<FailedPost> {};

TEST_P(FailedPostWithStandIn, ShowsTheReplyAndHandsThePageToTheWindow) {
  ASSERT_TRUE(server->SetAnswer("record", GetParam().answer));
  submitter->SavePageAutomatically("0\r\nhttp://a/页\r\n标题\r\n内容\r\n下一行", &owner.link);
  Finish();
  EXPECT_EQ(owner.Notices(), (std::vector<Notice>{{Utf8(u8"标题"), "正在处理", "0"}, {GetParam().notice, "错误", "0"}}));
  ASSERT_EQ(owner.shown.size(), 1u);
  EXPECT_EQ(owner.shown[0].pendingUrl, "http://a/页");
  EXPECT_EQ(owner.shown[0].pendingTitle, "标题");
  EXPECT_EQ(owner.shown[0].pendingContent, "内容\r\n下一行");
  EXPECT_EQ(server->ReadRecords().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, FailedPostWithStandIn,
                         ::testing::Values(FailedPost{"Status500", "500\n\nbroken", "broken\r\n"},
                                           FailedPost{"EmptyBody", "200\n\n", ""}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RecordSubmitterWithStandIn, AServerGoneKeepsAPageFromAnEarlierRunInTheSpoolAndOutOfTheWindow) {
  server->StopProcess();  // the worker finds nobody listening
  TempSpoolFolder folder;
  PageSpool spool{folder, PlatformFileSave()};
  submitter = std::make_unique<CRecordSubmitter>(internet, settings, &spool);
  const std::string file = spool.Keep({"0", "u", "t", "c"}, kSession);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(submitter->ResumeSpooledPages(&owner.link), 1u);
  Finish();
  EXPECT_TRUE(owner.Notices().empty());
  EXPECT_EQ(owner.captureMessages, 0);
  EXPECT_EQ(spool.Files(), std::vector<std::string>{file});
}

TEST_F(RecordSubmitterWithStandIn, ShutdownWhileAHandOverIsUnderWayNeitherHangsNorReachesTheGoneWindow) {
  ASSERT_TRUE(server->SetAnswer("record", "500\n\nbroken"));
  for (int page = 0; page < 3; ++page)
    submitter->SavePageAutomatically("0\r\nu\r\nt\r\nc", &owner.link);
  // The window goes while the worker's send to it waits on this thread,
  // which handles nothing until the submitter waits for its worker.
  const DWORD sent = GetTickCount();
  while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) && GetTickCount() - sent < 10000) Sleep(10);
  ASSERT_TRUE(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) << "no hand-over under way";
  owner.Destroy();
  const DWORD start = GetTickCount();
  Finish();
  EXPECT_LT(GetTickCount() - start, 20000u);
  EXPECT_TRUE(owner.shown.empty());
  EXPECT_EQ(server->ReadRecords().size(), 3u);  // the saves started were all made
}

}  // namespace
