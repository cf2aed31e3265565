/*
 * Runs the start and stop flows against a scripted service and a scripted elevated copy, then
 * checks the table that turns a state code into a display. The fixture's hooks stand in for the
 * window: they give the service name, record each shown code and count the waits without sleeping.
 * A flow runs to its end inside the call, so the scripted answers must be set before it starts.
 * Its outcome is then read from the shown codes, the number of waits and the calls recorded by the
 * fakes.
 */
#include "service_flows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "elevated_service_request.h"
#include "fake_service_control.h"
#include "service_display.h"

namespace {

// The elevated copy: the parameters it was started with, and its scripted
// exit code (nothing: the user declined the prompt).
class FakeElevatedCopy : public ElevatedCopyPort {
 public:
  std::optional<unsigned long> RunElevatedCopy(const std::string& parameters) override {
    runs.push_back(parameters);
    return exitCode;
  }
  std::optional<unsigned long> exitCode = kElevatedRequestAccepted;
  std::vector<std::string> runs;
};

// A service script of `notYet` answers one way, then the other for good.
std::vector<bool> RunningAfter(int notYet, bool first) {
  // RunningAfter(3, false) gives {false, false, false, true}. The first answer is read before any
  // wait, so `notYet` is also the number of waits a watched flow makes.
  std::vector<bool> answers(static_cast<std::size_t>(notYet), first);
  answers.push_back(!first);
  return answers;
}

class ServiceFlow : public ::testing::Test {
 protected:
  // The lambdas fill ServiceFlowHooks by position: name, show, wait. They capture the fixture, so
  // the hooks must not outlive the test.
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
              // False tells the flow that the wait was cancelled. The counter goes up first, so
              // the cancelled wait is counted too.
              return waits <= cancelAfter;
            }};
  }
  void Start() { RunStartFlow(services, elevation, Hooks()); }
  void Stop() { RunStopFlow(services, elevation, Hooks()); }

  FakeServiceControl services;
  FakeElevatedCopy elevation;
  std::vector<int> shown;
  std::vector<std::string> events;
  int waits = 0;
  // Must not be below kServiceWaitLimit, or the flows that run to their bound would end as
  // cancelled instead of failed.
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
  services.startAnswer = ServiceRequest::Refused;
  Start();
  EXPECT_EQ(shown, std::vector<int>{kServiceStartFailed});
  // The request is the only call recorded, so a refused start is not tried a second time.
  EXPECT_EQ(services.calls, std::vector<std::string>{"start Tomcat7"});
  EXPECT_TRUE(elevation.runs.empty()) << "only a denied request is made again elevated";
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
  // One list for both hooks shows their order, which `shown` alone could not. Code 3 is
  // kServiceStopping and 0 is kServiceStopped.
  EXPECT_EQ(events, (std::vector<std::string>{"show 3", "name", "show 0"}));
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(services.calls.front(), "stop Tomcat7");
}

TEST_F(ServiceFlow, StopOutcomes) {
  // A refused stop is still watched, because the service may be going down already.
  // RunningAfter(10, true) turns false only at the eleventh answer, read after the tenth wait, so
  // the state is checked once more before the flow gives up.
  struct Case {
    const char* what;
    ServiceRequest answer;
    std::vector<bool> running;
    int code;
    int waits;
  } cases[] = {
      {"refused, stops on its own after three waits", ServiceRequest::Refused, RunningAfter(3, true), kServiceStopped, 3},
      {"refused, already stopped", ServiceRequest::Refused, {false}, kServiceStopped, 0},
      {"refused, still running after ten waits", ServiceRequest::Refused, {true}, kServiceStopFailed, 10},
      // Found stopped after the tenth wait: it did stop, so it shows stopped.
      {"refused, stopped at the tenth wait", ServiceRequest::Refused, RunningAfter(10, true), kServiceStopped, 10},
      {"accepted, never stops", ServiceRequest::Accepted, {true}, kServiceStopFailed, kServiceWaitLimit},
  };
  for (const Case& c : cases) {
    FakeServiceControl fresh;
    fresh.stopAnswer = c.answer;
    fresh.runningAnswers = c.running;
    // The rows share one fixture, so what the hooks recorded for the row before must be cleared by
    // hand.
    shown.clear();
    waits = 0;
    RunStopFlow(fresh, elevation, Hooks());
    EXPECT_EQ(shown, (std::vector<int>{kServiceStopping, c.code})) << c.what;
    EXPECT_EQ(waits, c.waits) << c.what;
  }
}

// The service's rights deny the user: an elevated copy makes the request,
// and its exit code (or the declined prompt) decides what follows.
TEST_F(ServiceFlow, DeniedRequestsAreMadeByTheElevatedCopy) {
  // A denied start shows starting before the copy's outcome is known, so a refusal there gives two
  // states, where a refusal without elevation gives only start failed. After a declined stop the
  // service's state still decides between stopped and stop failed, without a wait.
  struct Case {
    const char* what;
    bool start;
    std::optional<unsigned long> exitCode;
    std::vector<bool> running;
    std::vector<int> shown;
    int waits;
  } cases[] = {
      {"start accepted by the copy", true, kElevatedRequestAccepted, RunningAfter(2, false),
       {kServiceStarting, kServiceRunning}, 2},
      {"start refused in the copy", true, kElevatedRequestRefused, {false}, {kServiceStarting, kServiceStartFailed}, 0},
      {"start prompt declined", true, std::nullopt, {false}, {kServiceStarting, kServiceStartFailed}, 0},
      {"stop accepted by the copy", false, kElevatedRequestAccepted, RunningAfter(2, true),
       {kServiceStopping, kServiceStopped}, 2},
      {"stop refused in the copy: watched as a refused stop", false, kElevatedRequestRefused, {true},
       {kServiceStopping, kServiceStopFailed}, kRefusedStopWaitLimit},
      {"stop prompt declined: no wait", false, std::nullopt, {true}, {kServiceStopping, kServiceStopFailed}, 0},
      {"stop prompt declined, service gone meanwhile", false, std::nullopt, {false},
       {kServiceStopping, kServiceStopped}, 0},
  };
  for (const Case& c : cases) {
    FakeServiceControl fresh;
    fresh.startAnswer = fresh.stopAnswer = ServiceRequest::AccessDenied;
    fresh.runningAnswers = c.running;
    FakeElevatedCopy copy;
    copy.exitCode = c.exitCode;
    shown.clear();
    waits = 0;
    if (c.start)
      RunStartFlow(fresh, copy, Hooks());
    else
      RunStopFlow(fresh, copy, Hooks());
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(waits, c.waits) << c.what;
    const std::string parameters = std::string("--elevated-service ") + (c.start ? "start" : "stop") + " \"Tomcat7\"";
    // One entry means one prompt for each flow. The service name is passed in quotes.
    EXPECT_EQ(copy.runs, std::vector<std::string>{parameters}) << c.what;
    ASSERT_GE(fresh.calls.size(), 1u) << c.what;
    EXPECT_EQ(fresh.calls[0], std::string(c.start ? "start" : "stop") + " Tomcat7") << "asked unelevated first";
  }
}

TEST_F(ServiceFlow, CancelledWaitEndsWithoutAFinalState) {
  services.runningAnswers = {false};
  // Waits one and two return true and the third returns false, hence three waits below and no
  // state after starting.
  cancelAfter = 2;
  Start();
  EXPECT_EQ(shown, std::vector<int>{kServiceStarting});
  EXPECT_EQ(waits, 3);
}

TEST(ServiceDisplayTable, EveryCodeSetsTheWholeDisplay) {
  // A failed stop sets the same buttons, picture and icon as running, and a failed start the same
  // as stopped; only the text differs. While a change is under way both buttons are off and the
  // picture stays as it was.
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
    // Ends the test here on an empty result, which the lines below would otherwise dereference.
    ASSERT_TRUE(display) << row.code;
    EXPECT_EQ(display->startEnabled, row.start) << row.code;
    EXPECT_EQ(display->stopEnabled, row.stop) << row.code;
    EXPECT_EQ(display->statusSuffix, row.suffix) << row.code;
    EXPECT_EQ(display->picture, row.picture) << row.code;
    EXPECT_EQ(display->runningIcon, row.runningIcon) << row.code;
  }
  // 2 lies inside the range of codes but has no display, just like the values outside it.
  for (int code : {2, -1, 7, 100}) EXPECT_FALSE(ServiceDisplayFor(code)) << code;
}

}  // namespace
