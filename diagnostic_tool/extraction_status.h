// The extraction thread's way to the log page: the latest progress and the
// outcome are kept here under a lock, and the page is told by a notification
// (a posted window message) that it takes on its own thread. At most one
// notification is outstanding, so a fast extraction cannot flood the
// window's queue. The page asks the extraction to stop through it as well.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "extract_logs.h"

class ExtractionStatus final : public ExtractionObserver {
 public:
  struct Snapshot {
    std::string file;           // the log being copied or packed
    std::uint64_t packed = 0;   // bytes of all logs in the archive
    std::uint64_t total = 0;    // bytes of all logs; 0 while copying
    bool finished = false;
    bool extracted = false;     // the outcome, once finished
  };

  // `notify` runs under the status's lock: it must only post, never wait
  // for the page.
  explicit ExtractionStatus(std::function<void()> notify) : notify(std::move(notify)) {}

  void OnProgress(const std::string& file, std::uint64_t packed, std::uint64_t total) override;
  bool StopRequested() override { return stop; }
  // The extraction thread is done; `extracted` is its outcome.
  void Finish(bool extracted);

  // The page wants the extraction to end as soon as it can.
  void RequestStop() { stop = true; }
  // The latest state; the next change notifies again.
  Snapshot Take();

 private:
  void NotifyOnce();

  std::mutex mutex;
  std::function<void()> notify;
  Snapshot latest;
  bool notified = false;
  std::atomic<bool> stop{false};
};
