// Launches of the product's updater: timer 6 and the tray item "检查更新".
#pragma once

#include <string>

#include "dialog.h"
#include "product_settings.h"
#include "updater.h"

class UpdaterLaunch {
 public:
  UpdaterLaunch(Dialog& window, const ProductSettings& settings) : window(window), settings(settings) {}

  // At initialisation: the first launch five seconds later.
  void StartTimer();
  // Timer 6: launch with "loadmessage", the next one an update interval later.
  void Tick();
  // The updater in the install folder through the shell's "open" verb; a
  // missing updater is not reported.
  void LaunchUpdater(const std::string& parameters);

 private:
  Dialog& window;
  const ProductSettings& settings;
  unsigned updateInterval = kDefaultUpdateIntervalSeconds;
};
