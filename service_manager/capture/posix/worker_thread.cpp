// The submission worker's thread on Linux (native tests, benchmarks): a
// std::thread.
#include "../worker_thread.h"

#include <system_error>
#include <thread>

struct WorkerThread::Run {
  std::thread thread;
};

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() { Wait(); }

bool WorkerThread::Start(std::function<void()> work) {
  Wait();
  try {
    run = std::make_unique<Run>(Run{std::thread(std::move(work))});
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void WorkerThread::Wait() {
  if (run && run->thread.joinable()) run->thread.join();
  run.reset();
}
