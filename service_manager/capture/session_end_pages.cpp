// The end of the session or of the program for the captured pages: spool
// first, then a bounded wait.
#include "session_end_pages.h"

#include <algorithm>
#include <utility>

SessionEndPages::SessionEndPages(CRecordSubmitter& submitter, Clock clock)
    : submitter(submitter), clock(std::move(clock)) {}

bool SessionEndPages::QueryEnd() {
  submitter.SpoolUnsavedPages();
  if (!deadline) deadline = clock() + kSaveBound;
  return submitter.HasPendingPages();
}

bool SessionEndPages::End(bool ending, bool closeApp) {
  if (!ending) {
    deadline.reset();
    submitter.ResumeAfterCancelledEnd();
    return false;
  }
  submitter.FinishSaves(TimeLeft());
  return closeApp;
}

bool SessionEndPages::FinishAtExit() { return submitter.FinishSaves(TimeLeft()); }

std::chrono::milliseconds SessionEndPages::TimeLeft() {
  const auto now = clock();
  if (!deadline) deadline = now + kSaveBound;
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now));
}
