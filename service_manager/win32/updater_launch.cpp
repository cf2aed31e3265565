// The updater's launches.
#include "updater_launch.h"

#include "timers.h"

void UpdaterLaunch::StartTimer() { window.SetTimer(kTimerUpdater, kUpdaterFirstDelayMilliseconds); }

void UpdaterLaunch::Tick() {
  window.KillTimer(kTimerUpdater);
  Launch(UpdaterCaller::Timer);
  window.SetTimer(kTimerUpdater, updateInterval * 1000);
}

void UpdaterLaunch::LaunchFromTrayMenu() { Launch(UpdaterCaller::TrayMenu); }

void UpdaterLaunch::Launch(UpdaterCaller caller) {
  // The install folder is read afresh for every launch.
  LaunchUpdater(launcher, settings.GetAppSettingOrZero("", "Path"), caller);
}
