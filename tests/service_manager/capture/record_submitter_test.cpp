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
#include "submitter_fakes.h"
#include "temp_spool_folder.h"
#include "tray_notices.h"
#include "utf8.h"

namespace {

// Runs a real submitter, with its worker thread, against scripted server replies and a recording
// owner window, then compares what was requested, told, handed over and left in the spool. A test
// sets replies and settings, queues or resumes pages, lets the worker end, and reads the recorded
// calls. Finish() destroys the submitter, so questions to it, such as HasWaitingPages(), must come
// before, once WaitUntilIdle() has returned. A second fixture puts a gate before the server, which
// holds the worker inside a request while the test checks or changes something.
class RecordSubmitterTest : public ::testing::Test, protected CaptureInstallation {
 protected:
  RecordSubmitterTest() {
    Route("addRecordWebPage.jsp", 200, kEntryReply);
    Route("/records?", 201, "<entry><id>record-1</id></entry>");
    Route("/forms/f-1", 200, kFormReply);
    submitter->sessionId = "S1";
  }
  // Gives an already known text its new reply in place, so a test can override what the
  // constructor scripted. An unknown text is appended and so stands behind the routes already
  // there.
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
  TempSpoolFolder spoolFolder;
  PageSpool spool{spoolFolder, PlatformFileSave()};
  // Declared last, so it is destroyed first: the worker may still use the owner and the spool
  // until the submitter has ended it.
  std::unique_ptr<CRecordSubmitter> submitter = std::make_unique<CRecordSubmitter>(internet, settings, &spool);
};

// Follows one page from end to end. The block arrives in GB18030, while the posted values and the
// title in the notices are UTF-8; the state beside the title stays a narrow literal. The four
// lookups are two rounds of entry page and form, one before the "processing" notice and one before
// the POST.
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
  // The field names pc, pt and pu come from the scripted form, and the four values are the page's
  // mode, address, title and content.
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

// The lookup comes before the first notice, so a page whose form can't be found shows the hint
// alone, without a "processing" notice before it. No request is opened, and the form window isn't
// offered the page either.
TEST_P(FailedLookup, ForANewPageShowsTheHintAndSavesNothing) {
  Route("addRecordWebPage.jsp", 200, GetParam().entryReply);
  Route("/forms/f-1", 200, GetParam().formReply);
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  EXPECT_TRUE(internet.Named("OpenRequest").empty());
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{kNoDefaultFormHint, "错误", "1"}}));
  EXPECT_TRUE(owner.handedOver.empty());
}

// The same failures as for a new page, but here the text exists in the spool, so nothing is lost
// by waiting: the page stays queued for a retry and its file stays where it was, with no notice to
// the user.
TEST_P(FailedLookup, ForAPageKeptFromAnEarlierRunKeepsItWaitingSilently) {
  Route("addRecordWebPage.jsp", 200, GetParam().entryReply);
  Route("/forms/f-1", 200, GetParam().formReply);
  const std::string file = spool.Keep({"0", "http://a/", Utf8(u8"标题"), "c\r\nd"}, "S1");
  EXPECT_EQ(submitter->ResumeSpooledPages(&owner), 1u);
  ASSERT_TRUE(WaitUntilIdle(*submitter));
  EXPECT_TRUE(submitter->HasWaitingPages());
  Finish();
  EXPECT_TRUE(internet.Named("OpenRequest").empty());
  EXPECT_TRUE(owner.notices.empty());
  EXPECT_TRUE(owner.handedOver.empty());
  EXPECT_EQ(spool.Files(), std::vector<std::string>{file});
}

// Each case breaks a different step: the entry reply names no default form, the form has no
// webpage field, or the webpage type stands on the form element instead of on a field. The last
// one shows that finding the type somewhere in the reply isn't enough.
INSTANTIATE_TEST_SUITE_P(
    Replies, FailedLookup,
    ::testing::Values(LookupCase{"NoDefaultForm", "<html>login</html>", kFormReply.c_str()},
                      LookupCase{"NoWebpageInTheForm", kEntryReply.c_str(), "<form><field name=\"x\"></field></form>"},
                      LookupCase{"WebpageOutsideAnyField", kEntryReply.c_str(),
                                 "<form type=\"webpage\"><field name=\"x\"></field></form>"}),
    [](const auto& info) { return info.param.name; });

// With showdlg at "1", t0 (mode "0") gets its "processing" notice and then goes to the window
// without a POST, while t1 (mode "1") is posted as usual. Hence one hand-over, one POST and three
// notices.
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

// An error element counts as a refusal only with a good status: at 200 its info text is shown and
// the page isn't handed over. At 403 the same kind of body is plain failure text, shown whole with
// CR LF added, and the page goes to the form window. An empty body at 200 is a failure too, with
// an empty message.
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

// The two rounds differ only in whether the system has a text for the error. The flag tells the
// encodings apart: "0" goes with the client's UTF-8 text, "1" with the system's narrow text. The
// page is handed over both times.
TEST_F(RecordSubmitterTest, AConnectionFailureShowsTheClientsTextIntactAndHandsOver) {
  internet.failing = {"Connect"};
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  // The system's own message, in the ANSI code page 936 (narrow literals
  // are compiled to GB18030, which holds GBK byte for byte).
  const std::string systemText = "无法与服务器建立连接。\r\n";
  // Guards the encoding the comparisons below rest on. The first two characters take two bytes
  // each in GB18030; compiled as UTF-8 the text would begin with E6 97 A0 E6 and this would fail.
  ASSERT_EQ(systemText.substr(0, 4), "\xCE\xDE\xB7\xA8");
  internet.errorTexts[kErrorInternetCannotConnect] = systemText;
  submitter = std::make_unique<CRecordSubmitter>(internet, settings);
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();

  // Without a system text the client's fixed text, UTF-8; with one, that
  // text as narrow text.
  const Notice processing{"t", "正在处理", "0"};
  // An assertion, not an expectation, because notices 1 and 3 are indexed below.
  ASSERT_EQ(owner.notices, (std::vector<Notice>{processing, {Utf8(u8"无法连接到目标服务器"), "错误", "0"},
                                                processing, {systemText, "错误", "1"}}));
  EXPECT_EQ(owner.handedOver.size(), 2u);
  // What the balloon shows, byte for byte.
  EXPECT_EQ(NoticeEntry(owner.notices[1].message, owner.notices[1].title, owner.notices[1].flag),
            "错误:无法连接到目标服务器");
  // With flag "1" the message must pass unchanged; treating these narrow bytes as UTF-8, as for
  // flag "0", would garble them.
  EXPECT_EQ(NoticeEntry(owner.notices[3].message, owner.notices[3].title, owner.notices[3].flag),
            "错误:" + systemText);
}

// An exception thrown during the hand-over must end as an error notice and not escape the worker.
// The text "boom" is shown as it is, while from the second text only "busy", the content of its
// info element, is shown and the leading "x" is dropped.
TEST_F(RecordSubmitterTest, AnExceptionInTheWorkerShowsItsTextOrTheErrorInfoItHolds) {
  SetAppSetting("showdlg", "1");  // mode "0" pages go to the hand-over, which throws
  owner.throwOnHandOver = "boom";
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  submitter = std::make_unique<CRecordSubmitter>(internet, settings);
  // Changed only after Finish(), when no worker is left that could be reading it.
  owner.throwOnHandOver = "x<error><info>busy</info></error>";
  submitter->SavePageAutomatically(Block("0", "u", "t", "c"), &owner);
  Finish();
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"t", "正在处理", "0"},
                                                {"boom", "错误", "0"},
                                                {"t", "正在处理", "0"},
                                                {"busy", "错误", "0"}}));
}

// Holding the worker in its first notice makes the overlap certain instead of a matter of timing:
// the second page is queued while the first is half saved. The notices then show that the two
// saves don't interleave.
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
  // Two is one page's worth of entry lookups. Page one is held between its first and second
  // lookup, so if the worker read the submitter's current session, page one's second lookup would
  // carry S2 as well and the count would be 3.
  EXPECT_EQ(std::count(urls.begin(), urls.end(),
                       "http://127.0.0.1:8087/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S2"),
            2);
}

// Whether the file is left and whether the page waits are separate outcomes: accepted gives
// neither, a failed POST gives both, and a refusal leaves the file without a retry in this run.
struct KeptPageCase {
  const char* name;
  std::int32_t postStatus;
  const char* postReply;
  const char* showdlg;
  bool fileLeft;
  bool waits;
  std::vector<Notice> notices;
};

class KeptPage : public RecordSubmitterTest, public ::testing::WithParamInterface<KeptPageCase> {};

// A page kept from an earlier run leaves the spool only once its record is
// accepted, and never goes to the form window.
TEST_P(KeptPage, LeavesTheSpoolOnlyOnceTheServerAcceptedItsRecord) {
  Route("/records?", GetParam().postStatus, GetParam().postReply);
  SetAppSetting("showdlg", GetParam().showdlg);
  const std::string file = spool.Keep({"0", "http://a/", "t", "c"}, "S1");
  submitter->ResumeSpooledPages(&owner);
  // The worker must have dealt with the page before the next question means anything, and Finish()
  // can't serve here because it destroys the submitter.
  ASSERT_TRUE(WaitUntilIdle(*submitter));
  EXPECT_EQ(submitter->HasWaitingPages(), GetParam().waits);
  Finish();
  // Exactly one POST: a page that failed waits for a retry from outside and isn't sent again by
  // the worker itself.
  ASSERT_EQ(Posts().size(), 1u);
  EXPECT_EQ(Posts()[0].more, BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"0", "http://a/", "t", "c"}));
  EXPECT_EQ(owner.notices, GetParam().notices);
  EXPECT_TRUE(owner.handedOver.empty());
  EXPECT_EQ(spool.Files().size(), GetParam().fileLeft ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, KeptPage,
    ::testing::Values(
        KeptPageCase{"Accepted", 201, "<entry/>", "0", false, false, {{"t", "保存成功", "0"}}},
        // The page was queued for an automatic save: the window preference
        // that came later does not send it to the form window.
        KeptPageCase{"AcceptedWhateverTheWindowPreference", 201, "<entry/>", "1", false, false,
                     {{"t", "保存成功", "0"}}},
        KeptPageCase{"ServerFailsThePost", 500, "down", "0", true, true, {{"down\r\n", "错误", "0"}}},
        // Refused with the server's reason: kept for the next start, not
        // tried again now (the same record would be refused again).
        KeptPageCase{"RefusedWithAnErrorElement", 200, "<error><info>full</info></error>", "0", true, false,
                     {{"full", "错误", "0"}}}),
    [](const auto& info) { return info.param.name; });

// Takes two pages through three stages: no server, a server that no longer knows their session,
// and a new session. Until the last stage the failures must stay silent and leave both files in
// place.
TEST_F(RecordSubmitterTest, KeptPagesWaitForAServerThatComesUpLateAndForTheBrowsersSession) {
  const std::string first = spool.Keep({"1", "http://1/", "one", "first"}, "S-old");
  const std::string second = spool.Keep({"1", "http://2/", "two", "second\r\nline"}, "S-old");
  // At logon the server is not there yet, nor a session from the browser.
  submitter->sessionId.clear();
  internet.failing = {"OpenUrl"};
  EXPECT_EQ(submitter->ResumeSpooledPages(&owner), 2u);
  ASSERT_TRUE(WaitUntilIdle(*submitter));
  EXPECT_TRUE(submitter->HasWaitingPages());

  // It runs, but the pages' session ended with its last run.
  internet.failing.clear();
  // Put in front by hand, since Route() would append it behind the general entry page route, whose
  // text the same address also contains.
  internet.routes.insert(internet.routes.begin(),
                         std::make_pair(std::string("jsessionid=S-old"), FakeInternet::Reply{200, "<html>login</html>"}));
  submitter->RetryWaitingPages();
  ASSERT_TRUE(WaitUntilIdle(*submitter));
  EXPECT_TRUE(submitter->HasWaitingPages());
  EXPECT_TRUE(Posts().empty());
  EXPECT_EQ(spool.Files(), (std::vector<std::string>{first, second}));
  EXPECT_TRUE(owner.notices.empty());
  EXPECT_TRUE(owner.handedOver.empty());

  // The browser hands over the user's session.
  submitter->sessionId = "S-new";
  // The S-old route still answers with the login page, so the two POSTs show that waiting pages
  // are looked up with the new session, not with the one stored in their files.
  submitter->RetryWaitingPages();
  ASSERT_TRUE(WaitUntilIdle(*submitter));
  EXPECT_FALSE(submitter->HasWaitingPages());
  Finish();
  ASSERT_EQ(Posts().size(), 2u);
  EXPECT_EQ(Posts()[0].more, BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"1", "http://1/", "one", "first"}));
  EXPECT_EQ(Posts()[1].more, BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"1", "http://2/", "two", "second\r\nline"}));
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"one", "保存成功", "0"}, {"two", "保存成功", "0"}}));
  EXPECT_TRUE(spool.Files().empty());
}

// The kept page is resumed while the worker is held, then its file is overwritten. Had the content
// been read when the page was queued, the POST would carry "as written first".
TEST_F(RecordSubmitterTest, AKeptPageIsReadFromItsFileOnlyWhenItsTurnComes) {
  owner.holdFirstNotice = true;
  submitter->SavePageAutomatically(Block("1", "http://new/", "new", "c"), &owner);
  owner.WaitUntilHeld();  // the worker is inside the new page's save
  const std::string file = spool.Keep({"1", "http://kept/", "kept", "as written first"}, "S1");
  submitter->ResumeSpooledPages(&owner);
  // What the file holds when the worker comes to it is what is posted.
  spoolFolder.folder.Write(file.substr(file.find_last_of("\\/") + 1),
                           SpoolFileBytes({"1", "http://kept/", "kept", "as the file holds it"}, "S1"));
  owner.Release();
  Finish();
  ASSERT_EQ(Posts().size(), 2u);
  EXPECT_EQ(Posts()[1].more,
            BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"1", "http://kept/", "kept", "as the file holds it"}));
  EXPECT_TRUE(spool.Files().empty());
}

// Builds its own registry, folder and settings around an internet whose requests wait until Open()
// is called. Open() must come before anything that waits for the worker to end, because a worker
// stuck at the gate never finishes. As in the other fixture, the submitter is declared last so
// that it goes before what its worker uses.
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
  TempSpoolFolder spoolFolder;
  PageSpool spool{spoolFolder, PlatformFileSave()};
  std::unique_ptr<CRecordSubmitter> submitter = std::make_unique<CRecordSubmitter>(internet, settings, &spool);
};

TEST_F(SlowServerTest, AQueuedSaveReturnsBeforeAnyRequestAndTheWorkerMakesThemAll) {
  // With the gate shut, a lookup on the calling thread would never return.
  auto queued = std::async(std::launch::async,
                           [&] { submitter->SavePageAutomatically(Block("0", "http://a/", "t", "c"), &owner); });
  ASSERT_EQ(queued.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  internet.WaitUntilWaiting();
  // The worker is waiting in its first lookup, which comes before the "processing" notice.
  EXPECT_TRUE(owner.notices.empty());
  internet.Open();
  Finish();
  EXPECT_EQ(PostedContents(), (std::vector<std::string>{Body("http://a/", "t", "c")}));
  EXPECT_EQ(owner.notices, (std::vector<Notice>{{"t", "正在处理", "0"}, {"t", "保存成功", "0"}}));
}

TEST_F(SlowServerTest, AQueueThatFinishesWithinTheBoundLeavesNothingInTheSpool) {
  internet.Open();
  submitter->SavePageAutomatically(Block("0", "http://1/", "one", "first"), &owner);
  submitter->SavePageAutomatically(Block("0", "http://2/", "two", "second"), &owner);
  // Returns true when the queue is done within the bound. The 30 seconds are a ceiling, not a
  // delay.
  EXPECT_TRUE(submitter->FinishSaves(std::chrono::seconds(30)));
  EXPECT_EQ(PostedContents().size(), 2u);
  EXPECT_TRUE(spool.Files().empty());
}

// While ending, a page meant for the form window is neither handed over nor posted; its file is
// the only copy that outlasts the run. FinishSaves() still reports true, since the worker is done
// with its queue.
TEST_F(SlowServerTest, APageThatWouldGoToTheFormWindowWhileEndingStaysInTheSpool) {
  registry.SetString(kProductKey, "showdlg", "1");  // mode "0" pages go to the form window
  submitter->SavePageAutomatically(Block("0", "http://1/", "one", "first"), &owner);
  internet.WaitUntilWaiting();
  // The end has begun once the pages are spooled; only then may the worker go on.
  submitter->SpoolUnsavedPages();
  internet.Open();
  EXPECT_TRUE(submitter->FinishSaves(std::chrono::seconds(30)));
  EXPECT_TRUE(owner.handedOver.empty());
  const std::vector<std::string> files = spool.Files();
  ASSERT_EQ(files.size(), 1u);
  SpooledPage kept;
  // Reads the file back, so that it is shown to hold this page and not merely to exist.
  ASSERT_TRUE(spool.Read(files[0], kept));
  EXPECT_EQ(kept.page.url, "http://1/");
}

}  // namespace
