// The updater's launches.
#include "updater_launch.h"

#include <windows.h>
#include <shellapi.h>

#include "timers.h"

void UpdaterLaunch::StartTimer() { window.SetTimer(kTimerUpdater, kUpdaterFirstDelayMilliseconds); }

void UpdaterLaunch::Tick() {
  window.KillTimer(kTimerUpdater);
  LaunchUpdater(kUpdaterTimerArgument);
  window.SetTimer(kTimerUpdater, updateInterval * 1000);
}

void UpdaterLaunch::LaunchUpdater(const std::string& parameters) {
  const std::string updater = UpdaterPath(settings.GetAppSettingOrZero("", "Path"));
  ShellExecuteA(nullptr, "open", updater.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
}
