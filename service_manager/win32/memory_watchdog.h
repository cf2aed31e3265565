// Memory optimisation of the main window: check box 1019, the setting
// checkmem and the watchdog's timer 4. The check itself (the log scan and
// the process walk, or the run of the memory task) runs on a thread of its
// own, so the window never waits for a large log or a slow process list.
// Run as the user, the box's click first makes the memory task match it
// through an elevated copy, also on a thread of its own, so the window is
// not held while the system asks the user.
#pragma once

#include <string>

#include "dialog.h"
#include "elevated_copy.h"
#include "product_settings.h"
#include "task_scheduler.h"
#include "worker_thread.h"
#include "working_sets.h"

class MemoryWatchdog {
 public:
  MemoryWatchdog(Dialog& window, const ProductSettings& settings)
      : window(window), settings(settings), elevatedCopy(window) {}

  // At initialisation, in the editions with service timers: on, with the box
  // ticked, unless checkmem is "0" (an absent value counts as on). No prompt
  // is shown here; without the task the check trims what the user's rights
  // reach until the box is ticked again.
  void StartUp();
  // On: checkmem "1", one check at once, then one a minute. Off: checkmem
  // "0", no more checks.
  void SetMemoryOptimisation(bool on);
  void OnBoxClicked();
  // Timer 4: starts a check unless the last one still runs.
  void CheckServerIdle();
  // WM_MEMORY_CHECKED, posted by the check's thread as its last step.
  void OnCheckEnded();
  // WM_MEMORY_TASK_CHANGED: wParam the box's wanted state, lParam whether
  // the task now matches it.
  void OnTaskChanged(bool on, bool matched);

 private:
  Dialog& window;
  const ProductSettings& settings;
  const bool elevated = ProcessIsElevated();
  Win32Processes processes;  // used by the check's thread only
  Win32TaskScheduler tasks;  // keeps no state: both threads may use it
  Win32ElevatedCopy elevatedCopy;
  bool checking = false;  // a check runs; window thread only
  bool changingTask = false;  // a task change runs; window thread only
  // Last: they go first, each waiting for its work.
  WorkerThread checkThread;
  WorkerThread taskThread;
};
