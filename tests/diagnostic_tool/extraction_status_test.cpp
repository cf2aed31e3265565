// Tests of the state between the extraction thread and the log page.
#include "extraction_status.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(ExtractionStatus, OneNotificationWaitsUntilThePageTakesTheLatestState) {
  int notified = 0;
  ExtractionStatus status([&] { ++notified; });
  status.OnProgress("a.log", 0, 0);
  // The page has not called Take since the first report, so this report and the next only replace
  // the waiting state: three reports, one notification.
  status.OnProgress("a.log", 10, 100);
  status.OnProgress("b.log", 60, 100);
  EXPECT_EQ(notified, 1);
  ExtractionStatus::Snapshot taken = status.Take();
  EXPECT_EQ(taken.file, "b.log");
  EXPECT_EQ(taken.packed, 60u);
  EXPECT_EQ(taken.total, 100u);
  EXPECT_FALSE(taken.finished);

  // The Take above lets the next change notify again, so finishing raises the count from 1 to 2.
  status.Finish(true);
  EXPECT_EQ(notified, 2);
  taken = status.Take();
  EXPECT_TRUE(taken.finished);
  EXPECT_TRUE(taken.extracted);
}

TEST(ExtractionStatus, StopAskedByThePageReachesTheExtraction) {
  ExtractionStatus status([] {});
  EXPECT_FALSE(status.StopRequested());
  std::thread page([&] { status.RequestStop(); });
  // Joining first guarantees that the request was made before the check below.
  page.join();
  EXPECT_TRUE(status.StopRequested());
}

}  // namespace
