// Launches of the product's updater: timer 6 and the tray item "检查更新".
#pragma once

#include "dialog.h"
#include "product_settings.h"
#include "program_launch.h"
#include "updater.h"

class UpdaterLaunch {
 public:
  UpdaterLaunch(Dialog& window, const ProductSettings& settings) : window(window), settings(settings) {}

  // At initialisation: the first launch five seconds later.
  void StartTimer();
  // Timer 6: launch with "loadmessage", the next one an update interval later.
  void Tick();
  // The tray item "检查更新": the updater without arguments.
  void LaunchFromTrayMenu();

 private:
  void Launch(UpdaterCaller caller);

  Dialog& window;
  const ProductSettings& settings;
  Win32ProgramLaunch launcher;
  unsigned updateInterval = kDefaultUpdateIntervalSeconds;
};
