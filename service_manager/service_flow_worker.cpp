// The service flows' worker: a thread per flow and the state it shares with
// the window, kept alive by whichever of the two goes last.
#include "service_flow_worker.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

struct ServiceFlowWorker::Shared {
  std::mutex mutex;  // guards everything below
  std::condition_variable changed;
  std::function<void()> notify;  // empty once abandoned
  bool cancelled = false;
  bool ended = true;
  std::deque<int> states;
  std::thread thread;

  // Called under the lock, so that Abandon, which empties it under the same
  // lock, knows that no call is under way or still to come.
  void Notify() {
    if (notify) notify();
  }
};

ServiceFlowWorker::ServiceFlowWorker(std::function<void()> notify) : shared(std::make_shared<Shared>()) {
  shared->notify = std::move(notify);
}

ServiceFlowWorker::~ServiceFlowWorker() { Abandon(); }

bool ServiceFlowWorker::Start(Flow flow, std::shared_ptr<ServiceControlPort> services,
                              std::shared_ptr<ElevatedCopyPort> elevation, std::string serviceName) {
  if (underWay) return false;
  std::unique_lock<std::mutex> lock(shared->mutex);
  if (shared->cancelled) return false;
  shared->ended = false;
  shared->states.clear();
  // The thread holds the shared state and the ports, not this object.
  auto run = [flow, state = shared, services = std::move(services), elevation = std::move(elevation),
              name = std::move(serviceName)] {
    const ServiceFlowHooks hooks{
        [name] { return name; },
        [&state](int code) {
          std::lock_guard<std::mutex> guard(state->mutex);
          if (state->cancelled) return;
          state->states.push_back(code);
          state->Notify();
        },
        [&state](int milliseconds) {
          std::unique_lock<std::mutex> guard(state->mutex);
          return !state->changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                          [&state] { return state->cancelled; });
        }};
    try {
      flow(*services, *elevation, hooks);
    } catch (...) {
      // Out of memory: the flow ends; the next poll shows the service's state.
    }
    std::lock_guard<std::mutex> guard(state->mutex);
    state->ended = true;
    state->changed.notify_all();
    state->Notify();
  };
  try {
    shared->thread = std::thread(std::move(run));
  } catch (const std::system_error&) {
    shared->ended = true;
    return false;
  }
  underWay = true;
  return true;
}

bool ServiceFlowWorker::UnderWay() const { return underWay; }

std::deque<int> ServiceFlowWorker::TakeStates() {
  std::deque<int> reached;
  std::thread ended;
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    reached.swap(shared->states);
    if (shared->ended && shared->thread.joinable()) ended = std::move(shared->thread);
  }
  if (ended.joinable()) {
    ended.join();  // it has only to return
    underWay = false;
  }
  return reached;
}

void ServiceFlowWorker::Abandon(std::chrono::milliseconds bound) {
  std::thread worker;
  {
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->cancelled = true;
    shared->notify = nullptr;
    shared->states.clear();
    shared->changed.notify_all();
    if (!shared->thread.joinable()) return;
    shared->changed.wait_for(lock, bound, [this] { return shared->ended; });
    worker = std::move(shared->thread);
    if (!shared->ended) {
      // The thread owns a reference to the shared state and the ports;
      // whatever it still does happens in them.
      worker.detach();
      underWay = false;
      return;
    }
  }
  worker.join();
  underWay = false;
}
