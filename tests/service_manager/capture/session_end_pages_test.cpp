// Tests of the end of the session for the captured pages, against a server
// whose requests wait at a gate: every page is in the spool before anything
// waits, only accepted records leave it, and an end that does not come gives
// the submitter back its work.
#include "session_end_pages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "capture_fixture.h"
#include "record_entry.h"
#include "submitter_fakes.h"
#include "temp_spool_folder.h"

namespace {

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

class SessionEndTest : public ::testing::Test, protected CaptureInstallation {
 protected:
  SessionEndTest() {
    slow.routes = {{"jsessionid=S2", {200, "<html>login</html>"}},  // a session the server no longer knows
                   {"addRecordWebPage.jsp", {200, kEntryReply}},
                   {"/records?", {201, "<entry><id>record-1</id></entry>"}},
                   {"/forms/f-1", {200, kFormReply}}};
    submitter->sessionId = "S1";
  }
  void Save(const std::string& title, const std::string& session = "S1") {
    submitter->sessionId = session;
    submitter->SavePageAutomatically(Block("1", "http://" + title + "/", title, "content of " + title), &owner);
  }
  // The titles of the pages in the spool, oldest first.
  std::vector<std::string> SpooledTitles() {
    std::vector<std::string> titles;
    for (const std::string& file : spool.Files()) {
      SpooledPage page;
      titles.push_back(spool.Read(file, page) ? page.page.title : "<unreadable>");
    }
    return titles;
  }
  std::vector<std::string> PostedContents() const {
    std::vector<std::string> contents;
    for (const auto& post : slow.Named("SendRequest")) contents.push_back(post.more);
    return contents;
  }
  std::string Body(const std::string& title) const {
    return BuildEntryXml("f-1", {"pc", "pt", "pu"}, {"1", "http://" + title + "/", title, "content of " + title});
  }

  SlowInternet slow;
  FakeOwner owner;
  TempSpoolFolder spoolFolder;
  PageSpool spool{spoolFolder, PlatformFileSave()};
  std::unique_ptr<CRecordSubmitter> submitter = std::make_unique<CRecordSubmitter>(slow, settings, &spool);
  TimePoint now{};
  SessionEndPages end{*submitter, [this] { return now; }};
};

TEST_F(SessionEndTest, EveryPageIsSpooledBeforeAnyWaitAndOnlyAcceptedRecordsLeaveTheSpool) {
  Save("a");
  slow.WaitUntilWaiting();  // the worker holds page a, in its first request
  Save("b", "S2");
  Save("c");
  Save("d");

  // Nothing passes the gate: a wait for the server would never return.
  auto query = std::async(std::launch::async, [&] { return end.QueryEnd(); });
  ASSERT_EQ(query.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(query.get());  // pages are still being saved
  EXPECT_EQ(SpooledTitles(), (std::vector<std::string>{"a", "b", "c", "d"}));

  // Page a: two lookups and the POST; b: its lookup fails; c: lookup and
  // POST. Page d is still at the gate when the time is up.
  slow.Allow(5 + 1 + 3);
  slow.WaitUntilWaiting(9);
  now += SessionEndPages::kSaveBound - milliseconds(50);
  EXPECT_FALSE(end.End(true, false));  // Windows ends the program itself
  EXPECT_EQ(PostedContents(), (std::vector<std::string>{Body("a"), Body("c")}));
  EXPECT_EQ(SpooledTitles(), (std::vector<std::string>{"b", "d"}));
  EXPECT_TRUE(owner.handedOver.empty());

  // A page arriving now goes to the spool at once.
  Save("e");
  EXPECT_EQ(SpooledTitles(), (std::vector<std::string>{"b", "d", "e"}));
  // The worker may still finish the page it holds; it takes no other.
  slow.Open();
  submitter.reset();
  EXPECT_EQ(PostedContents(), (std::vector<std::string>{Body("a"), Body("c"), Body("d")}));
  EXPECT_EQ(SpooledTitles(), (std::vector<std::string>{"b", "e"}));
}

TEST_F(SessionEndTest, ACancelledEndGivesTheSubmitterBackItsWork) {
  Save("a");
  slow.WaitUntilWaiting();
  end.QueryEnd();
  ASSERT_EQ(SpooledTitles(), std::vector<std::string>{"a"});
  EXPECT_FALSE(end.End(false, false));
  slow.Open();
  Save("b");
  ASSERT_TRUE(WaitUntilIdle(*submitter));
  // Both are saved and nothing is left in the spool.
  EXPECT_EQ(PostedContents(), (std::vector<std::string>{Body("a"), Body("b")}));
  EXPECT_TRUE(spool.Files().empty());

  // A failed save goes to the form window again rather than to the spool.
  slow.routes[2].second = {500, "broken"};
  Save("c");
  submitter.reset();
  EXPECT_EQ(owner.handedOver.size(), 1u);
  EXPECT_TRUE(spool.Files().empty());
}

TEST_F(SessionEndTest, TheRestartManagerEndsTheProgramWithinTheSameBound) {
  slow.Open();
  EXPECT_FALSE(end.QueryEnd());  // nothing pending: no reason to hold the shutdown
  now += SessionEndPages::kSaveBound + milliseconds(1);
  EXPECT_TRUE(end.End(true, true));  // closed by an installer: the program ends itself
  // Its exit does not wait again: the bound was used up.
  EXPECT_TRUE(end.FinishAtExit());
}

}  // namespace
