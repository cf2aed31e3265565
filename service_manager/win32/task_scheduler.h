// Task scheduler port on Windows: the Task Scheduler's COM interfaces
// (CLSID_TaskScheduler in taskschd.dll, reached through ole32 and oleaut32).
// Every call makes its own connection on the calling thread, so threads may
// share one object.
#pragma once

#include "task_scheduler_port.h"

class Win32TaskScheduler final : public TaskSchedulerPort {
 public:
  TaskAnswer RegisterTask(const ScheduledTask& task) override;
  TaskAnswer RunTask(const std::u16string& name) override;
  TaskAnswer RemoveTask(const std::u16string& name) override;
  TaskAnswer FindTask(const std::u16string& name) override;
};
