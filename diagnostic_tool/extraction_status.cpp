// The locked state between the extraction thread and the log page.
#include "extraction_status.h"

// Keeps the newest state under one mutex and wakes the page once per Take: later changes only
// overwrite it until Take lowers the flag.
void ExtractionStatus::OnProgress(const std::string& file, std::uint64_t packed,
                                  std::uint64_t total) {
  std::lock_guard lock(mutex);
  latest.file = file;
  latest.packed = packed;
  latest.total = total;
  NotifyOnce();
}

void ExtractionStatus::Finish(bool extracted) {
  std::lock_guard lock(mutex);
  latest.finished = true;
  latest.extracted = extracted;
  NotifyOnce();
}

ExtractionStatus::Snapshot ExtractionStatus::Take() {
  std::lock_guard lock(mutex);
  // Lowered under the lock that guards the copy, so a later change notifies again.
  notified = false;
  return latest;
}

void ExtractionStatus::NotifyOnce() {
  if (notified) return;
  notified = true;
  notify();
}
