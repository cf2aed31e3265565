// Memory optimisation: box 1019 and timer 4.
#include "memory_watchdog.h"

#include <ctime>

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

void MemoryWatchdog::CheckServerIdle() { ::CheckServerIdle(settings, workingSets, std::time(nullptr)); }
