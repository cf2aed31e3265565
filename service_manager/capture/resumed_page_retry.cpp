// The schedule of the tries of kept pages that wait for the server.
#include "resumed_page_retry.h"

#include <utility>

ResumedPageRetry::ResumedPageRetry(std::function<void()> tryAgain) : tryAgain(std::move(tryAgain)) {}

void ResumedPageRetry::PagesWaiting() { minutesLeft = kRetryMinutes; }

void ResumedPageRetry::SessionHandedOver() { tryAgain(); }

void ResumedPageRetry::ServiceSeen(bool running) {
  // Only the change: every poll of a running service would try them every
  // five seconds; the minute ticks cover a server that runs but is not ready.
  const bool started = running && !seenRunning;
  seenRunning = running;
  if (started) tryAgain();
}

void ResumedPageRetry::MinutePassed() {
  if (minutesLeft <= 0) return;
  --minutesLeft;
  tryAgain();
}
