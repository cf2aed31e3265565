// The submission worker's thread: started anew for each run of the page
// queue, waited for when the submitter goes.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

class WorkerThread {
 public:
  WorkerThread();
  // Waits as Wait does.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs `work` on a new thread (default stack size, no start flags) once the
  // previous run has ended. False, with `work` not run, when no thread could
  // be started. An exception that leaves `work` ends the run, not the program.
  bool Start(std::function<void()> work);

  // Returns when the current run, if any, has ended. On Windows the calling
  // thread meanwhile handles the messages sent to its windows, so a worker
  // waiting in a blocking send to them can still end.
  void Wait();

  // As Wait, for at most `bound`: true when no run is left.
  bool WaitFor(std::chrono::milliseconds bound);

 private:
  struct Run;
  std::unique_ptr<Run> run;
};
