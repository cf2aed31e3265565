// Tests of the service flows' worker: states handed to the window, and a
// window that goes while the flow waits for the service or the elevation.
#include "service_flow_worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "elevated_service_request.h"
#include "fake_service_control.h"
#include "service_display.h"

namespace {

using namespace std::chrono_literals;

// An elevated copy whose prompt stays up until the test answers it.
class PromptingElevatedCopy : public ElevatedCopyPort {
 public:
  std::optional<unsigned long> RunElevatedCopy(const std::string&) override {
    std::unique_lock<std::mutex> lock(mutex);
    prompting = true;
    changed.notify_all();
    changed.wait(lock, [this] { return answered; });
    return kElevatedRequestAccepted;
  }
  void WaitUntilPrompting() {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 10s, [this] { return prompting; }));
  }
  void Answer() {
    std::lock_guard<std::mutex> lock(mutex);
    answered = true;
    changed.notify_all();
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool prompting = false;
  bool answered = false;
};

class ServiceFlowWorkerTest : public ::testing::Test {
 protected:
  ServiceFlowWorkerTest()
      : worker(std::make_unique<ServiceFlowWorker>([this] {
          std::lock_guard<std::mutex> lock(mutex);
          ++notices;
          noticed.notify_all();
        })) {}

  int Notices() {
    std::lock_guard<std::mutex> lock(mutex);
    return notices;
  }
  // What the window shows until the flow ends, taken at each notice.
  std::vector<int> StatesUntilTheEnd() {
    std::vector<int> shown;
    while (worker->UnderWay()) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        if (!noticed.wait_for(lock, 10s, [this] { return notices > taken; })) break;
        taken = notices;
      }
      for (int code : worker->TakeStates()) shown.push_back(code);
    }
    return shown;
  }

  std::shared_ptr<FakeServiceControl> services = std::make_shared<FakeServiceControl>();
  std::shared_ptr<PromptingElevatedCopy> elevation = std::make_shared<PromptingElevatedCopy>();
  std::mutex mutex;
  std::condition_variable noticed;
  int notices = 0;
  int taken = 0;
  std::unique_ptr<ServiceFlowWorker> worker;
};

TEST_F(ServiceFlowWorkerTest, TheWindowSeesEveryStateInOrderAndTheWorkerEnds) {
  services->runningAnswers = {false, true};
  elevation->Answer();
  ASSERT_TRUE(worker->Start(&RunStartFlow, services, elevation, "Tomcat7"));
  EXPECT_FALSE(worker->Start(&RunStopFlow, services, elevation, "Tomcat7")) << "one flow at a time";
  EXPECT_EQ(StatesUntilTheEnd(), (std::vector<int>{kServiceStarting, kServiceRunning}));
  EXPECT_FALSE(worker->UnderWay());
  EXPECT_EQ(services->calls.front(), "start Tomcat7");

  // The next flow may start once the window has seen the end.
  auto stopped = std::make_shared<FakeServiceControl>();
  stopped->runningAnswers = {false};
  ASSERT_TRUE(worker->Start(&RunStopFlow, stopped, elevation, "Tomcat7"));
  EXPECT_EQ(StatesUntilTheEnd(), (std::vector<int>{kServiceStopping, kServiceStopped}));
}

// Exit while the service is waited for: the wait ends at once and the worker
// is joined, not left behind.
TEST_F(ServiceFlowWorkerTest, AbandonedWhileTheServiceIsWaitedForEndsTheFlowAtOnce) {
  services->runningAnswers = {true};  // a stop that never ends
  ASSERT_TRUE(worker->Start(&RunStopFlow, services, elevation, "Tomcat7"));
  std::weak_ptr<FakeServiceControl> held = services;
  services.reset();
  {
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(noticed.wait_for(lock, 10s, [this] { return notices > 0; }));  // state 3 shown
  }
  worker->Abandon(10s);
  EXPECT_TRUE(held.expired()) << "the worker still holds the ports: it was not joined";
  EXPECT_FALSE(worker->UnderWay());
  EXPECT_FALSE(worker->Start(&RunStartFlow, std::make_shared<FakeServiceControl>(), elevation, "Tomcat7"))
      << "nothing starts after the window went";
}

// Exit while the elevation prompt is up: the window goes within the bound,
// the worker finishes the copy's request later on its own and tells nobody.
TEST_F(ServiceFlowWorkerTest, AbandonedDuringTheElevationPromptLetsTheWindowGoAndTheCopyFinish) {
  services->startAnswer = ServiceRequest::AccessDenied;
  ASSERT_TRUE(worker->Start(&RunStartFlow, services, elevation, "Tomcat7"));
  elevation->WaitUntilPrompting();
  const int noticesBefore = Notices();

  auto destroyed = std::async(std::launch::async, [this] { worker.reset(); });
  ASSERT_EQ(destroyed.wait_for(10s), std::future_status::ready) << "exit waits for the prompt";

  std::weak_ptr<PromptingElevatedCopy> copy = elevation;
  std::weak_ptr<FakeServiceControl> held = services;
  services.reset();
  elevation->Answer();
  elevation.reset();
  for (int i = 0; i < 1000 && !(copy.expired() && held.expired()); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(copy.expired() && held.expired()) << "the abandoned worker did not end";
  EXPECT_EQ(Notices(), noticesBefore) << "the window was told after it went";
}

}  // namespace
