// The submission worker's thread on Linux (native tests, benchmarks): a
// std::thread, with a future that tells when its work has ended.
#include "../worker_thread.h"

#include <future>
#include <system_error>
#include <thread>

struct WorkerThread::Run {
  std::thread thread;
  std::future<void> ended;
};

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() { Wait(); }

bool WorkerThread::Start(std::function<void()> work) {
  Wait();
  auto next = std::make_unique<Run>();
  std::promise<void> ended;
  next->ended = ended.get_future();
  try {
    next->thread = std::thread([work = std::move(work), ended = std::move(ended)]() mutable {
      try {
        work();
      } catch (...) {
        // Nothing may leave a thread procedure: it would end the program.
      }
      ended.set_value();
    });
  } catch (const std::system_error&) {
    return false;
  }
  run = std::move(next);
  return true;
}

void WorkerThread::Wait() {
  if (run && run->thread.joinable()) run->thread.join();
  run.reset();
}

bool WorkerThread::WaitFor(std::chrono::milliseconds bound) {
  if (!run) return true;
  if (run->ended.wait_for(bound) != std::future_status::ready) return false;
  Wait();
  return true;
}
