// When the pages kept from an earlier run, which wait for the server, are
// tried again. At logon the local server is often still starting, or the
// browser has not handed over a session yet: the pages are tried again when
// a session comes, when the service is seen running after it was not, and
// once a minute for a bounded time after they began to wait.
#pragma once

#include <functional>

class ResumedPageRetry {
 public:
  // A minute tick for half an hour: longer than a slow machine needs to start
  // the server after logon. Pages still waiting then are tried when the
  // browser next hands over a session, and at the next start.
  static constexpr int kRetryMinutes = 30;

  // `tryAgain` queues the waiting pages again; it costs nothing when none wait.
  explicit ResumedPageRetry(std::function<void()> tryAgain);

  // Pages began to wait (kept pages queued at start): the minute ticks count
  // from now.
  void PagesWaiting();
  // The browser handed over a session (any toolbar message with cookies).
  void SessionHandedOver();
  // The service's state as a poll or a start or stop saw it.
  void ServiceSeen(bool running);
  // The minute timer's tick.
  void MinutePassed();
  // True while the minute timer is to run.
  bool MinuteTimerNeeded() const { return minutesLeft > 0; }

 private:
  std::function<void()> tryAgain;
  int minutesLeft = 0;
  bool seenRunning = false;
};
