// Tests of when waiting kept pages are tried again.
#include "resumed_page_retry.h"

#include <gtest/gtest.h>

namespace {

// Counts how often the retry callback runs, which a new session, the service coming up, or a
// minute tick while pages wait can each cause.
class ResumedPageRetryTest : public ::testing::Test {
 protected:
  int tries = 0;
  ResumedPageRetry retry{[this] { ++tries; }};
};

TEST_F(ResumedPageRetryTest, EverySessionTheBrowserHandsOverIsATry) {
  retry.SessionHandedOver();
  retry.SessionHandedOver();
  EXPECT_EQ(tries, 2);
}

TEST_F(ResumedPageRetryTest, TheServiceSeenRunningAfterItWasNotIsATry) {
  // Two rises to running count: the first true, as nothing was seen running before, and the true
  // after the two false values. Repeated values add nothing.
  for (bool running : {true, true, true, false, false, true, true}) retry.ServiceSeen(running);
  EXPECT_EQ(tries, 2);
}

TEST_F(ResumedPageRetryTest, TheMinuteTicksTryForHalfAnHourAfterThePagesBeganToWait) {
  // A tick before any page waits must not try.
  retry.MinutePassed();
  EXPECT_EQ(tries, 0);
  EXPECT_FALSE(retry.MinuteTimerNeeded());

  retry.PagesWaiting();
  for (int minute = 1; minute <= ResumedPageRetry::kRetryMinutes; ++minute) {
    EXPECT_TRUE(retry.MinuteTimerNeeded()) << minute;
    retry.MinutePassed();
  }
  EXPECT_EQ(tries, ResumedPageRetry::kRetryMinutes);
  EXPECT_FALSE(retry.MinuteTimerNeeded());
  retry.MinutePassed();
  EXPECT_EQ(tries, ResumedPageRetry::kRetryMinutes);

  // Pages that begin to wait again get the whole time again.
  retry.PagesWaiting();
  EXPECT_TRUE(retry.MinuteTimerNeeded());
}

}  // namespace
