#include "service_flows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_service_control.h"
#include "service_display.h"

namespace {

// A service script of `notYet` answers one way, then the other for good.
std::vector<bool> RunningAfter(int notYet, bool first) {
  std::vector<bool> answers(static_cast<std::size_t>(notYet), first);
  answers.push_back(!first);
  return answers;
}

class ServiceFlow : public ::testing::Test {
 protected:
  ServiceFlowHooks Hooks() {
    return {[this] {
              events.push_back("name");
              return std::string("Tomcat7");
            },
            [this](int code) {
              shown.push_back(code);
              events.push_back("show " + std::to_string(code));
            },
            [this](int milliseconds) {
              EXPECT_EQ(milliseconds, 1000);
              ++waits;
              return waits <= cancelAfter;
            }};
  }
  void Start() { RunStartFlow(services, Hooks()); }
  void Stop() { RunStopFlow(services, Hooks()); }

  FakeServiceControl services;
  std::vector<int> shown;
  std::vector<std::string> events;
  int waits = 0;
  int cancelAfter = 1000;
};

TEST_F(ServiceFlow, AcceptedStartShowsStartingThenRunningOnceItRuns) {
  services.runningAnswers = RunningAfter(3, false);
  Start();
  EXPECT_EQ(shown, (std::vector<int>{kServiceStarting, kServiceRunning}));
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(services.calls.front(), "start Tomcat7");
}

TEST_F(ServiceFlow, RefusedStartShowsStartFailedAtOnce) {
  services.startAccepted = false;
  Start();
  EXPECT_EQ(shown, std::vector<int>{kServiceStartFailed});
  EXPECT_EQ(services.calls, std::vector<std::string>{"start Tomcat7"});
}

TEST_F(ServiceFlow, StartThatNeverRunsIsGivenUpAtTheBound) {
  services.runningAnswers = {false};
  Start();
  EXPECT_EQ(shown, (std::vector<int>{kServiceStarting, kServiceStartFailed}));
  EXPECT_EQ(waits, kServiceWaitLimit);
}

TEST_F(ServiceFlow, StopShowsStoppingBeforeTheNameIsRead) {
  services.runningAnswers = RunningAfter(2, true);
  Stop();
  EXPECT_EQ(events, (std::vector<std::string>{"show 3", "name", "show 0"}));
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(services.calls.front(), "stop Tomcat7");
}

TEST_F(ServiceFlow, StopOutcomes) {
  struct Case {
    const char* what;
    bool accepted;
    std::vector<bool> running;
    int code;
    int waits;
  } cases[] = {
      {"refused, stops on its own after three waits", false, RunningAfter(3, true), kServiceStopped, 3},
      {"refused, already stopped", false, {false}, kServiceStopped, 0},
      {"refused, still running after ten waits", false, {true}, kServiceStopFailed, 10},
      // Found stopped after the tenth wait: it did stop, so it shows stopped.
      {"refused, stopped at the tenth wait", false, RunningAfter(10, true), kServiceStopped, 10},
      {"accepted, never stops", true, {true}, kServiceStopFailed, kServiceWaitLimit},
  };
  for (const Case& c : cases) {
    FakeServiceControl fresh;
    fresh.stopAccepted = c.accepted;
    fresh.runningAnswers = c.running;
    shown.clear();
    waits = 0;
    RunStopFlow(fresh, Hooks());
    EXPECT_EQ(shown, (std::vector<int>{kServiceStopping, c.code})) << c.what;
    EXPECT_EQ(waits, c.waits) << c.what;
  }
}

TEST_F(ServiceFlow, CancelledWaitEndsWithoutAFinalState) {
  services.runningAnswers = {false};
  cancelAfter = 2;
  Start();
  EXPECT_EQ(shown, std::vector<int>{kServiceStarting});
  EXPECT_EQ(waits, 3);
}

TEST(ServiceDisplayTable, EveryCodeSetsTheWholeDisplay) {
  struct Row {
    int code;
    bool start, stop;
    const char* suffix;
    StatusPicture picture;
    bool runningIcon;
  } rows[] = {
      {0, true, false, "服务已停止。", StatusPicture::Stopped, false},
      {1, false, true, "服务已启动。", StatusPicture::Running, true},
      {3, false, false, "服务停止中...", StatusPicture::Unchanged, false},
      {4, false, false, "服务启动中...", StatusPicture::Unchanged, false},
      {5, false, true, "服务停止失败！", StatusPicture::Running, true},
      {6, true, false, "服务启动失败！", StatusPicture::Stopped, false},
  };
  for (const Row& row : rows) {
    const auto display = ServiceDisplayFor(row.code);
    ASSERT_TRUE(display) << row.code;
    EXPECT_EQ(display->startEnabled, row.start) << row.code;
    EXPECT_EQ(display->stopEnabled, row.stop) << row.code;
    EXPECT_EQ(display->statusSuffix, row.suffix) << row.code;
    EXPECT_EQ(display->picture, row.picture) << row.code;
    EXPECT_EQ(display->runningIcon, row.runningIcon) << row.code;
  }
  for (int code : {2, -1, 7, 100}) EXPECT_FALSE(ServiceDisplayFor(code)) << code;
}

}  // namespace
