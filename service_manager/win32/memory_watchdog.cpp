// Memory optimisation: box 1019 and timer 4.
#include "memory_watchdog.h"

#include <ctime>

#include "messages.h"
#include "resource.h"
#include "server_idle.h"
#include "timers.h"

void MemoryWatchdog::StartUp() {
  if (settings.GetAppSetting("checkmem") == "0") return;
  SetMemoryOptimisation(true);
  window.SetCheckState(IDC_MEMORY_OPTIMISATION, BST_CHECKED);
}

void MemoryWatchdog::SetMemoryOptimisation(bool on) {
  settings.SetAppSetting("checkmem", on ? "1" : "0");
  if (on) {
    CheckServerIdle();
    window.SetTimer(kTimerMemoryWatchdog, kWatchdogPeriodMilliseconds);
  } else {
    window.KillTimer(kTimerMemoryWatchdog);
  }
}

void MemoryWatchdog::OnBoxClicked() {
  SetMemoryOptimisation(window.CheckState(IDC_MEMORY_OPTIMISATION) == BST_CHECKED);
}

void MemoryWatchdog::CheckServerIdle() {
  if (checking) return;  // a slow check is not stacked up; the next tick tries again
  HWND owner = window.Handle();
  checking = checkThread.Start([this, owner] {
    try {
      ::CheckServerIdle(settings, processes, std::time(nullptr));
    } catch (...) {
      // Out of memory in the scan: this check is skipped, the next one runs.
    }
    // The window may be gone by now: then the post fails and nobody waits.
    PostMessageA(owner, WM_MEMORY_CHECKED, 0, 0);
  });
}

void MemoryWatchdog::OnCheckEnded() {
  checkThread.Wait();  // the thread's last step was the post: it ends at once
  checking = false;
}
