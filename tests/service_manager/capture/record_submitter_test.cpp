// Tests of the record submitter against a fake WinInet with scripted replies
// and a fake owner window: the lookup rules, the POST, the failure table and
// the queue of pages.
#include "record_submitter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "capture_fixture.h"
#include "record_entry.h"
#include "temp_spool_folder.h"
#include "tray_notices.h"
#include "utf8.h"

namespace {

const std::string kEntryReply =
    "<html><default><formId>f-1</formId><spaceId>s-1</spaceId></default></html>";
const std::string kFormReply =
    "<form><fields><field name=\"remark\"></field><field name=\"pc\" type=\"webpage\" "
    "titlefieldname=\"pt\" urlfieldname=\"pu\"></field></fields></form>";
const std::string kRecordsTarget =
    "/vellumo/service/s/s-1/forms/f-1/records?serviceId=7c4e19b3-5a0d-4f62-b8e7-3d91c0a6f258";

struct Notice {
  std::string message, title, flag;
  bool operator==(const Notice&) const = default;
};

// Records what the submitter shows and hands over, from any thread. When
// `holdFirstNotice` is set, the first notice waits until Release.
class FakeOwner : public CaptureOwner {
 public:
  void ShowTrayNotice(const std::string& message, const std::string& title,
                      const std::string& flag) override {
    std::unique_lock<std::mutex> lock(mutex);
    notices.push_back({message, title, flag});
    held = holdFirstNotice && notices.size() == 1;
    changed.notify_all();
    changed.wait(lock, [&] { return !held; });
  }
  void HandOver(PendingFields fields) override {
    if (!throwOnHandOver.empty()) throw std::runtime_error(throwOnHandOver);
    std::lock_guard<std::mutex> lock(mutex);
    handedOver.push_back(std::move(fields));
  }
  void WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return held; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex);
    held = false;
    holdFirstNotice = false;
    changed.notify_all();
  }

  bool holdFirstNotice = false;
  std::string throwOnHandOver;
  std::vector<Notice> notices;
  std::vector<PendingFields> handedOver;

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
};

// A page block as the toolbar sends it: GB18030 bytes.
std::string Block(const std::string& mode, const std::string& url, const std::string& title,
                  const std::string& content) {
  return mode + "\r\n" + url + "\r\n" + title + "\r\n" + content;
}

class RecordSubmitterTest : public ::testing::Test, protected CaptureInstallation {
 protected:
  RecordSubmitterTest() {
    Route("addRecordWebPage.jsp", 200, kEntryReply);
    Route("/records?", 201, "<entry><id>record-1</id></entry>");
    Route("/forms/f-1", 200, kFormReply);
    submitter->sessionId = "S1";
  }
  void Route(const std::string& text, std::int32_t status, const std::string& body) {
    for (auto& route : internet.routes)
      if (route.first == text) {
        route.second = {status, body};
        return;
      }
    internet.routes.push_back({text, {status, body}});
  }
  // Waits for the worker to save everything queued.
  void Finish() { submitter.reset(); }
  std::vector<FakeInternet::Call> Posts() const { return internet.Named("SendRequest"); }
  std::vector<std::string> GetUrls() const {
    std::vector<std::string> urls;
    for (const auto& call : internet.Named("OpenUrl")) urls.push_back(call.text);
    return urls;
  }

  FakeOwner owner;
  std::unique_ptr<CRecordSubmitter> submitter = std::make_unique<CRecordSubmitter>(internet, settings);
};

TEST_F(RecordSubmitterTest, SavesThePageAsARecordOfTheDefaultFormAndShowsItsTitle) {
  // "标题" and "正文" in GB18030.
  submitter->SavePageAutomatically(Block("0", "http://a/", "\xB1\xEA\xCC\xE2", "\xD5\xFD\xCE\xC4"), &owner);
  Finish();

  const std::string entry = "http://127.0.0.1:8087/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1";
  const std::string form = "http://127.0.0.1:8087/vellumo/service/s/s-1/forms/f-1";
  // Looked up, told, then looked up afresh before the POST.
  EXPECT_EQ(GetUrls(), (std::vector<std::string>{entry, form, entry, form}));
  for (const auto& get : internet.Named("OpenUrl")) EXPECT_EQ(get.more, "");
  ASSERT_EQ(internet.Named("OpenRequest").size(), 1u);
  EXPECT_EQ(internet.Named("OpenRequest")[0].text, "POST HTTP/1.1");
  EXPECT_EQ(internet.Named("OpenRequest")[0].more, kRecordsTarget);
  ASSERT_EQ(Posts().size(), 1u);
  EXPECT_EQ(Posts()[0].more,
            BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"0", "http://a/", Utf8(u8"标题"), Utf8(u8"正文")}));
  EXPECT_EQ(owner.notices,
            (std::vector<Notice>{{Utf8(u8"标题"), "正在处理", "0"}, {Utf8(u8"标题"), "保存成功", "0"}}));
  EXPECT_TRUE(owner.handedOver.empty());
}

struct LookupCase {
  const char* name;
  const char* entryReply;
  const char* formReply;
};

class FailedLookup : public RecordSubmitterTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FailedLookup, ForANewPageShowsTheHintAndSavesNothing) {
  Route("addRecordWebPage.jsp", 200, GetParam().entryReply);
  Route("/forms/f-1", 200, GetParam().formReply);
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  EXPECT_TRUE(internet.Named("OpenRequest").empty());
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{kNoDefaultFormHint, "错误", "1"}}));
  EXPECT_TRUE(owner.handedOver.empty());
}

TEST_P(FailedLookup, ForAPageKeptFromAnEarlierRunHandsItOverSilently) {
  SpooledPage kept;
  kept.page = {"0", "http://a/", Utf8(u8"标题"), "c\r\nd"};
  kept.sessionId = "S1";
  kept.file = "page00000003.spool";
  std::vector<std::string> forgotten;
  Route("addRecordWebPage.jsp", 200, GetParam().entryReply);
  Route("/forms/f-1", 200, GetParam().formReply);
  submitter->ResumePages({kept}, &owner, [&](const std::string& file) { forgotten.push_back(file); });
  Finish();
  EXPECT_EQ(forgotten, (std::vector<std::string>{"page00000003.spool"}));
  EXPECT_TRUE(internet.Named("OpenRequest").empty());
  EXPECT_TRUE(owner.notices.empty());
  ASSERT_EQ(owner.handedOver.size(), 1u);
  EXPECT_EQ(owner.handedOver[0].pendingUrl, "http://a/");
  EXPECT_EQ(owner.handedOver[0].pendingTitle, "\xB1\xEA\xCC\xE2");
  EXPECT_EQ(owner.handedOver[0].pendingContent, "c\r\nd");
}

INSTANTIATE_TEST_SUITE_P(
    Replies, FailedLookup,
    ::testing::Values(LookupCase{"NoDefaultForm", "<html>login</html>", kFormReply.c_str()},
                      LookupCase{"NoWebpageInTheForm", kEntryReply.c_str(), "<form><field name=\"x\"></field></form>"},
                      LookupCase{"WebpageOutsideAnyField", kEntryReply.c_str(),
                                 "<form type=\"webpage\"><field name=\"x\"></field></form>"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RecordSubmitterTest, TheWindowPreferenceHandsOverPagesOfModeZeroOnly) {
  SetAppSetting("showdlg", "1");
  submitter->SavePageAutomatically(Block("0", "u", "t0", "c"), &owner);
  submitter->SavePageAutomatically(Block("1", "u", "t1", "c"), &owner);
  Finish();
  ASSERT_EQ(owner.handedOver.size(), 1u);
  EXPECT_EQ(owner.handedOver[0].pendingTitle, "t0");
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"t0", "正在处理", "0"}, {"t1", "正在处理", "0"}, {"t1", "保存成功", "0"}}));
}

struct PostCase {
  const char* name;
  std::int32_t status;
  const char* reply;
  const char* notice;
  bool handedOver;
};

class PostReply : public RecordSubmitterTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(PostReply, ShowsTheErrorAndHandsOverUnlessTheServerRefusedTheRecord) {
  Route("/records?", GetParam().status, GetParam().reply);
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"t", "正在处理", "0"}, {GetParam().notice, "错误", "0"}}));
  EXPECT_EQ(owner.handedOver.size(), GetParam().handedOver ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PostReply,
    ::testing::Values(PostCase{"Status500", 500, "server error", "server error\r\n", true},
                      PostCase{"EmptyBody", 200, "", "", true},
                      PostCase{"ErrorElement", 200, "<error><info>form is full</info></error>", "form is full", false},
                      PostCase{"ErrorElementWithStatus403", 403, "<error><info>x</info></error>",
                               "<error><info>x</info></error>\r\n", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(RecordSubmitterTest, AConnectionFailureShowsTheClientsTextIntactAndHandsOver) {
  internet.failing = {"Connect"};
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  // The system's own message, in the ANSI code page 936 (narrow literals
  // are compiled to GB18030, which holds GBK byte for byte).
  const std::string systemText = "无法与服务器建立连接。\r\n";
  ASSERT_EQ(systemText.substr(0, 4), "\xCE\xDE\xB7\xA8");
  internet.errorTexts[kErrorInternetCannotConnect] = systemText;
  submitter = std::make_unique<CRecordSubmitter>(internet, settings);
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();

  // Without a system text the client's fixed text, UTF-8; with one, that
  // text as narrow text.
  const Notice processing{"t", "正在处理", "0"};
  ASSERT_EQ(owner.notices, (std::vector<Notice>{processing, {Utf8(u8"无法连接到目标服务器"), "错误", "0"},
                                                processing, {systemText, "错误", "1"}}));
  EXPECT_EQ(owner.handedOver.size(), 2u);
  // What the balloon shows, byte for byte.
  EXPECT_EQ(NoticeEntry(owner.notices[1].message, owner.notices[1].title, owner.notices[1].flag),
            "错误:无法连接到目标服务器");
  EXPECT_EQ(NoticeEntry(owner.notices[3].message, owner.notices[3].title, owner.notices[3].flag),
            "错误:" + systemText);
}

TEST_F(RecordSubmitterTest, AnExceptionInTheWorkerShowsItsTextOrTheErrorInfoItHolds) {
  SetAppSetting("showdlg", "1");  // mode "0" pages go to the hand-over, which throws
  owner.throwOnHandOver = "boom";
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  submitter = std::make_unique<CRecordSubmitter>(internet, settings);
  owner.throwOnHandOver = "x<error><info>busy</info></error>";
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"t", "正在处理", "0"},
                                                {"boom", "错误", "0"},
                                                {"t", "正在处理", "0"},
                                                {"busy", "错误", "0"}}));
}

TEST_F(RecordSubmitterTest, APageArrivingWhileTheWorkerRunsIsSavedAfterItWithItsOwnFields) {
  owner.holdFirstNotice = true;
  submitter->SavePageAutomatically(Block("0", "http://one/", "one", "first"), &owner);
  owner.WaitUntilHeld();  // the worker is inside the first save
  submitter->sessionId = "S2";
  Route("addRecordWebPage.jsp;jsessionid=S2", 200, kEntryReply);
  submitter->SavePageAutomatically(Block("0", "http://two/", "two", "second"), &owner);
  owner.Release();
  Finish();

  ASSERT_EQ(Posts().size(), 2u);
  EXPECT_EQ(Posts()[0].more, BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"0", "http://one/", "one", "first"}));
  EXPECT_EQ(Posts()[1].more, BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"0", "http://two/", "two", "second"}));
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"one", "正在处理", "0"},
                                                {"one", "保存成功", "0"},
                                                {"two", "正在处理", "0"},
                                                {"two", "保存成功", "0"}}));
  // Each page kept the session it came with.
  const auto urls = GetUrls();
  EXPECT_EQ(std::count(urls.begin(), urls.end(),
                       "http://127.0.0.1:8087/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S2"),
            2);
}

// A server that answers only while its gate is open: each request waits
// there, as on a slow link. The worker is the only caller, so the recorded
// calls are read once it has stopped.
class SlowInternet : public FakeInternet {
 public:
  InternetHandle OpenUrl(InternetHandle session, const std::string& url, const std::string& headers,
                         std::uint32_t flags, std::uintptr_t context) override {
    Pass();
    return FakeInternet::OpenUrl(session, url, headers, flags, context);
  }
  bool SendRequest(InternetHandle request, const std::string& headers, const std::string& data) override {
    Pass();
    return FakeInternet::SendRequest(request, headers, data);
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
  // Until a request waits at the closed gate.
  void WaitUntilWaiting() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return waiting > 0; });
  }

 private:
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex);
    ++waiting;
    changed.notify_all();
    changed.wait(lock, [&] { return open; });
    --waiting;
  }
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int waiting = 0;
};

class SlowServerTest : public ::testing::Test {
 protected:
  SlowServerTest() {
    registry.SetString(kProductKey, "Path", folder.Path());
    folder.Write("webpage.config", "[vellumo]\r\npath1=127.0.0.1:8087\r\n");
    internet.routes = {{"addRecordWebPage.jsp", {200, kEntryReply}},
                       {"/records?", {201, "<entry><id>record-1</id></entry>"}},
                       {"/forms/f-1", {200, kFormReply}}};
    submitter->sessionId = "S1";
  }
  void Finish() { submitter.reset(); }
  std::vector<std::string> PostedContents() const {
    std::vector<std::string> contents;
    for (const auto& post : internet.Named("SendRequest")) contents.push_back(post.more);
    return contents;
  }
  std::string Body(const std::string& url, const std::string& title, const std::string& content) const {
    return BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"0", url, title, content});
  }

  TempFolder folder;
  FakeRegistry registry;
  SharedRegistry sharedRegistry{registry};
  SlowInternet internet;
  ProductSettings settings{sharedRegistry, ServiceManagerConstants()};
  FakeOwner owner;
  std::unique_ptr<CRecordSubmitter> submitter = std::make_unique<CRecordSubmitter>(internet, settings);
  TempSpoolFolder spoolFolder;
  PageSpool spool{spoolFolder, PlatformFileSave()};
};

TEST_F(SlowServerTest, AQueuedSaveReturnsBeforeAnyRequestAndTheWorkerMakesThemAll) {
  // With the gate shut, a lookup on the calling thread would never return.
  auto queued = std::async(std::launch::async,
                           [&] { submitter->SavePageAutomatically(Block("0", "http://a/", "t", "c"), &owner); });
  ASSERT_EQ(queued.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  internet.WaitUntilWaiting();
  EXPECT_TRUE(owner.notices.empty());
  internet.Open();
  Finish();
  EXPECT_EQ(PostedContents(), (std::vector<std::string>{Body("http://a/", "t", "c")}));
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"t", "正在处理", "0"}, {"t", "保存成功", "0"}}));
}

TEST_F(SlowServerTest, AtTheEndTheUnsavedPagesAreSpooledAndTheNextStartSavesThem) {
  submitter->SavePageAutomatically(Block("0", "http://1/", "one", "first"), &owner);
  internet.WaitUntilWaiting();  // the worker holds page one, in its lookup
  submitter->sessionId = "S2";
  submitter->SavePageAutomatically(Block("0", "http://2/", "two", "second\r\nline"), &owner);
  submitter->LookUpDefaultForm(Block("0", "http://3/", "three", "JSESSIONID=S2"));

  bool ended = true;
  const std::vector<SpooledPage> left = submitter->FinishSaves(std::chrono::milliseconds(200), ended);
  EXPECT_FALSE(ended);
  // The page in the worker's hands and the queued save; a lookup is no page.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(spool.Keep(left), 2u);
  // A page arriving now is not taken: the program is ending.
  submitter->SavePageAutomatically(Block("0", "http://4/", "four", "late"), &owner);
  internet.Open();
  Finish();
  // Page one may still have reached the server; nothing after it did.
  EXPECT_LE(PostedContents().size(), 1u);

  const std::vector<SpooledPage> kept = spool.ReadAll();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].page.url, "http://1/");
  EXPECT_EQ(kept[0].sessionId, "S1");
  EXPECT_EQ(kept[1].page.content, "second\r\nline");
  EXPECT_EQ(kept[1].sessionId, "S2");

  // The next start: both are saved, each with its own session, and leave the spool.
  internet.calls.clear();
  internet.routes.push_back({"addRecordWebPage.jsp;jsessionid=S2", {200, kEntryReply}});
  submitter = std::make_unique<CRecordSubmitter>(internet, settings);
  submitter->ResumePages(kept, &owner, [&](const std::string& file) { spool.Forget(file); });
  Finish();
  EXPECT_EQ(PostedContents(),
            (std::vector<std::string>{Body("http://1/", "one", "first"), Body("http://2/", "two", "second\r\nline")}));
  EXPECT_TRUE(spool.ReadAll().empty());
  EXPECT_TRUE(spoolFolder.Files().empty());
}

TEST_F(SlowServerTest, AQueueThatFinishesWithinTheBoundLeavesNothingToSpool) {
  internet.Open();
  submitter->SavePageAutomatically(Block("0", "http://1/", "one", "first"), &owner);
  submitter->SavePageAutomatically(Block("0", "http://2/", "two", "second"), &owner);
  bool ended = false;
  EXPECT_TRUE(submitter->FinishSaves(std::chrono::seconds(30), ended).empty());
  EXPECT_TRUE(ended);
  EXPECT_EQ(PostedContents().size(), 2u);
}

TEST_F(SlowServerTest, APageThatWouldGoToTheFormWindowWhileEndingIsSpooledInstead) {
  registry.SetString(kProductKey, "showdlg", "1");  // mode "0" pages go to the form window
  submitter->SavePageAutomatically(Block("0", "http://1/", "one", "first"), &owner);
  internet.WaitUntilWaiting();
  bool ended = false;
  auto finishing = std::async(std::launch::async,
                              [&] { return submitter->FinishSaves(std::chrono::seconds(30), ended); });
  // FinishSaves marks the end before it waits; the gate opens after that.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  internet.Open();
  const std::vector<SpooledPage> left = finishing.get();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(owner.handedOver.empty());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].page.url, "http://1/");
}

}  // namespace
