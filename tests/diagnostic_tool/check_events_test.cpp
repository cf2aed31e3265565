// Tests of the queue between the check thread and the check page.
#include "check_events.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Kind = CheckEvent::Kind;

TEST(CheckEventQueue, EventsArriveInOrderAndEachNotifies) {
  int notified = 0;
  CheckEventQueue queue([&] { ++notified; });
  queue.StartBusyAnimation("C:\\a.gif");
  queue.AppendCheckLine("line");
  queue.StopBusyAnimation();
  queue.Finished();
  EXPECT_EQ(notified, 4);
  EXPECT_EQ(queue.TakeAll(), (std::vector<CheckEvent>{{Kind::StartAnimation, "C:\\a.gif"},
                                                      {Kind::Line, "line"},
                                                      {Kind::StopAnimation, ""},
                                                      {Kind::Finished, ""}}));
  EXPECT_TRUE(queue.TakeAll().empty());
}

TEST(CheckEventQueue, AfterDetachNothingIsKeptNorNotified) {
  int notified = 0;
  auto queue = std::make_shared<CheckEventQueue>([&] { ++notified; });
  queue->AppendCheckLine("before");
  queue->Detach();
  // A check still running on its own thread after the page has gone.
  std::thread check([queue] {
    for (int i = 0; i < 100; ++i) queue->AppendCheckLine("after");
    queue->Finished();
  });
  check.join();
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(queue->TakeAll().empty());
}

}  // namespace
