// Tests of the record submitter against a fake WinInet with scripted replies
// and a fake owner window: the lookup rules, the POST, the failure table and
// the queue of pages.
#include "record_submitter.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "capture_fixture.h"
#include "record_entry.h"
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
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("0", "http://a/", "\xB1\xEA\xCC\xE2", "\xD5\xFD\xCE\xC4"), &owner));
  Finish();

  const std::string entry = "http://127.0.0.1:8087/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1";
  const std::string form = "http://127.0.0.1:8087/vellumo/service/s/s-1/forms/f-1";
  // Looked up on the window thread, then afresh on the worker.
  EXPECT_EQ(GetUrls(), (std::vector<std::string>{entry, form, entry, form}));
  for (const auto& get : internet.Named("OpenUrl")) EXPECT_EQ(get.more, "");
  ASSERT_EQ(internet.Named("OpenRequest").size(), 1u);
  EXPECT_EQ(internet.Named("OpenRequest")[0].text, "POST HTTP/1.1");
  EXPECT_EQ(internet.Named("OpenRequest")[0].more, kRecordsTarget);
  ASSERT_EQ(Posts().size(), 1u);
  EXPECT_EQ(Posts()[0].more,
            BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"0", "http://a/", Utf8(u8"标题"), Utf8(u8"正文")}));
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{Utf8(u8"标题"), "保存成功", "0"}}));
  EXPECT_TRUE(owner.handedOver.empty());
}

struct LookupCase {
  const char* name;
  const char* entryReply;
  const char* formReply;
};

class FailedLookup : public RecordSubmitterTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FailedLookup, OnTheWindowThreadStartsNoSaveAndShowsNothing) {
  Route("addRecordWebPage.jsp", 200, GetParam().entryReply);
  Route("/forms/f-1", 200, GetParam().formReply);
  EXPECT_FALSE(submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner));
  Finish();
  EXPECT_TRUE(internet.Named("OpenRequest").empty());
  EXPECT_TRUE(owner.notices.empty());
  EXPECT_TRUE(owner.handedOver.empty());
}

TEST_P(FailedLookup, OnTheWorkerOnlyHandsThePageOverSilently) {
  submitter->pageText = Block("0", "http://a/", "\xB1\xEA\xCC\xE2", "c\r\nd");
  submitter->owner = &owner;
  ASSERT_TRUE(submitter->PreparePage());
  Route("addRecordWebPage.jsp", 200, GetParam().entryReply);
  Route("/forms/f-1", 200, GetParam().formReply);
  submitter->StartWorker();
  Finish();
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
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("0", "u", "t0", "c"), &owner));
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("1", "u", "t1", "c"), &owner));
  Finish();
  ASSERT_EQ(owner.handedOver.size(), 1u);
  EXPECT_EQ(owner.handedOver[0].pendingTitle, "t0");
  EXPECT_EQ(Posts().size(), 1u);
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"t1", "保存成功", "0"}}));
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
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner));
  Finish();
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{GetParam().notice, "错误", "0"}}));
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

TEST_F(RecordSubmitterTest, AConnectionFailureShowsTheClientsTextAndHandsOver) {
  internet.failing = {"Connect"};
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner));
  Finish();
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{Utf8(u8"无法连接到目标服务器"), "错误", "0"}}));
  EXPECT_EQ(owner.handedOver.size(), 1u);
}

TEST_F(RecordSubmitterTest, AnExceptionInTheWorkerShowsItsTextOrTheErrorInfoItHolds) {
  SetAppSetting("showdlg", "1");  // mode "0" pages go to the hand-over, which throws
  owner.throwOnHandOver = "boom";
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner));
  Finish();
  submitter = std::make_unique<CRecordSubmitter>(internet, settings);
  owner.throwOnHandOver = "x<error><info>busy</info></error>";
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner));
  Finish();
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"boom", "错误", "0"}, {"busy", "错误", "0"}}));
}

TEST_F(RecordSubmitterTest, APageArrivingWhileTheWorkerRunsIsSavedAfterItWithItsOwnFields) {
  owner.holdFirstNotice = true;
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("0", "http://one/", "one", "first"), &owner));
  owner.WaitUntilHeld();  // the worker is inside the first save
  submitter->sessionId = "S2";
  Route("addRecordWebPage.jsp;jsessionid=S2", 200, kEntryReply);
  ASSERT_TRUE(submitter->SavePageAutomatically(Block("0", "http://two/", "two", "second"), &owner));
  owner.Release();
  Finish();

  ASSERT_EQ(Posts().size(), 2u);
  EXPECT_EQ(Posts()[0].more, BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"0", "http://one/", "one", "first"}));
  EXPECT_EQ(Posts()[1].more, BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"0", "http://two/", "two", "second"}));
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"one", "保存成功", "0"}, {"two", "保存成功", "0"}}));
  // Each page kept the session it came with.
  const auto urls = GetUrls();
  EXPECT_EQ(std::count(urls.begin(), urls.end(),
                       "http://127.0.0.1:8087/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S2"),
            2);
}

}  // namespace
