// The product's updater, started by the service manager.
#pragma once

#include <string>

#include "program_launch_port.h"

// The first launch follows start-up after this delay; the next ones come
// every update interval (seconds, 3600 by default).
inline constexpr unsigned kUpdaterFirstDelayMilliseconds = 5000;
inline constexpr unsigned kDefaultUpdateIntervalSeconds = 3600;
inline constexpr char kUpdaterTimerArgument[] = "loadmessage";

// The updater in the install folder (Path, "0" when unset).
std::string UpdaterPath(const std::string& installFolder);

enum class UpdaterCaller {
  Timer,     // timer 6, every hour
  TrayMenu,  // the user's "检查更新"
};

// The timed launches pass "loadmessage" and run the updater as the user
// (__COMPAT_LAYER=RunAsInvoker): its name holds "install", so without a
// manifest Windows' installer detection would otherwise ask for elevation at
// every launch, unasked for. An updater that must install something asks for
// elevation itself then. The tray item passes nothing and leaves the choice
// to the updater's own manifest: there the user asked, so a prompt is fine.
void LaunchUpdater(ProgramLaunchPort& launcher, const std::string& installFolder, UpdaterCaller caller);
