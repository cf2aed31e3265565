// Memory optimisation of the main window: check box 1019, the setting
// checkmem and the watchdog's timer 4. The check itself (the log scan and
// the process walk) runs on a thread of its own, so the window never waits
// for a large log or a slow process list.
#pragma once

#include <string>

#include "dialog.h"
#include "product_settings.h"
#include "worker_thread.h"
#include "working_sets.h"

class MemoryWatchdog {
 public:
  MemoryWatchdog(Dialog& window, const ProductSettings& settings) : window(window), settings(settings) {}

  // At initialisation, in the editions with service timers: on, with the box
  // ticked, unless checkmem is "0" (an absent value counts as on).
  void StartUp();
  // On: checkmem "1", one check at once, then one a minute. Off: checkmem
  // "0", no more checks.
  void SetMemoryOptimisation(bool on);
  void OnBoxClicked();
  // Timer 4: starts a check unless the last one still runs.
  void CheckServerIdle();
  // WM_MEMORY_CHECKED, posted by the check's thread as its last step.
  void OnCheckEnded();

 private:
  Dialog& window;
  const ProductSettings& settings;
  Win32Processes processes;  // used by the check's thread only
  bool checking = false;  // a check runs; window thread only
  WorkerThread checkThread;  // last: it goes first, waiting for a check
};
