// Timers of the service manager's main window; one dispatcher handles them.
#pragma once

#include <windows.h>

enum LarksparTimer : UINT_PTR {
  kTimerServicePoll = 1,     // 5000 ms: service state and start-at-logon box
  kTimerTrayBlink = 2,       // 1000 ms after a tray notice
  kTimerClosingWindow = 3,   // 100 ms, one shot: destroy the closed form window
  kTimerMemoryWatchdog = 4,  // 60000 ms while memory optimisation is on
  kTimerUpdater = 6,         // 5000 ms, then the update interval
  kTimerTrayIconRetry = 20,  // while the shell has not taken the tray icon
  kTimerPageRetry = 21,      // 60000 ms while kept pages may wait for the server
};

inline constexpr UINT kStatusPollMilliseconds = 5000;
inline constexpr UINT kTrayIconRetryMilliseconds = 2000;
inline constexpr UINT kPageRetryMilliseconds = 60000;
