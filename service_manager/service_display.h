// What the main window shows for each service state code: buttons, status
// text, picture, window icon and tray.
#pragma once

#include <optional>
#include <string>

enum ServiceStateCode : int {
  kServiceStopped = 0,
  kServiceRunning = 1,
  kServiceStopping = 3,
  kServiceStarting = 4,
  kServiceStopFailed = 5,
  kServiceStartFailed = 6,
};

enum class StatusPicture { Unchanged, Running, Stopped };

struct ServiceDisplay {
  bool startEnabled;  // start button 1008 and its mark 1014
  bool stopEnabled;   // stop button 1009 and its mark 1013
  std::string statusSuffix;  // follows the product name in status text 1011
  StatusPicture picture;
  bool runningIcon;   // window small icon and tray: running (142) or stopped (174)
};

// The display of a state code; none for code 2 and unknown codes, which
// change nothing.
std::optional<ServiceDisplay> ServiceDisplayFor(int code);
