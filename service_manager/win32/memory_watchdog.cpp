// Memory optimisation: box 1019, timer 4 and the memory task.
#include "memory_watchdog.h"

#include <ctime>

#include "memory_task.h"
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
  const bool on = window.CheckState(IDC_MEMORY_OPTIMISATION) == BST_CHECKED;
  if (elevated) {
    // Elevated, the program trims by itself and needs no task. A task left
    // from a run as the user goes with the untick, as the user would expect.
    SetMemoryOptimisation(on);
    if (!on) taskThread.Start([this] { static_cast<void>(tasks.RemoveTask(kMemoryTaskName)); });
    return;
  }
  if (changingTask) return;  // the box is disabled meanwhile; a click sent by a program is ignored
  changingTask = true;
  window.EnableItem(IDC_MEMORY_OPTIMISATION, false);
  HWND owner = window.Handle();
  const bool started = taskThread.Start([this, owner, on] {
    bool matched = false;
    try {
      matched = SwitchMemoryTask(on, tasks, elevatedCopy);
    } catch (...) {
      // Out of memory: the box goes back as after a declined prompt.
    }
    PostMessageA(owner, WM_MEMORY_TASK_CHANGED, on ? 1 : 0, matched ? 1 : 0);
  });
  if (!started) OnTaskChanged(on, false);
}

void MemoryWatchdog::OnTaskChanged(bool on, bool matched) {
  taskThread.Wait();  // the thread's last step was the post: it ends at once
  changingTask = false;
  window.EnableItem(IDC_MEMORY_OPTIMISATION, true);
  if (matched)
    SetMemoryOptimisation(on);
  else
    window.SetCheckState(IDC_MEMORY_OPTIMISATION, on ? BST_UNCHECKED : BST_CHECKED);  // as it was; checkmem untouched
}

void MemoryWatchdog::CheckServerIdle() {
  if (checking) return;  // a slow check is not stacked up; the next tick tries again
  HWND owner = window.Handle();
  checking = checkThread.Start([this, owner] {
    try {
      if (ServerIsIdle(settings, [] { return std::time(nullptr); })) TrimServerProcesses(elevated, tasks, processes);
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
