// The product's updater, started by the service manager.
#pragma once

#include <string>

// The first launch follows start-up after this delay; the next ones come
// every update interval (seconds, 3600 by default).
inline constexpr unsigned kUpdaterFirstDelayMilliseconds = 5000;
inline constexpr unsigned kDefaultUpdateIntervalSeconds = 3600;
inline constexpr char kUpdaterTimerArgument[] = "loadmessage";

// The updater in the install folder (Path, "0" when unset).
std::string UpdaterPath(const std::string& installFolder);
