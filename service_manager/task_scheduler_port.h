// Task scheduler port: one on-demand task of the system's Task Scheduler,
// registered, run and removed by name in the scheduler's root folder
// (ITaskService, ITaskFolder, IRegisteredTask).
#pragma once

#include <string>

// A task that runs one program with the highest rights (as the local system
// account), only when asked: it has no triggers.
struct ScheduledTask {
  std::u16string name;
  std::u16string program;     // the full path, unquoted
  std::u16string arguments;
  std::u16string workingFolder;
  // Who may do what with the task, in the security descriptor language:
  // whoever it grants read and execute may run it.
  std::u16string accessControl;
};

enum class TaskAnswer {
  Done,
  Absent,  // there is no task of that name that this account may see
  Failed,  // the scheduler or the task refused, or COM could not be had
};

class TaskSchedulerPort {
 public:
  virtual ~TaskSchedulerPort() = default;

  // Registers the task, replacing one of the same name (needs administrator
  // rights). Done or Failed.
  virtual TaskAnswer RegisterTask(const ScheduledTask& task) = 0;
  // Asks the scheduler to start the task now and returns without waiting
  // for it. Absent when there is no such task for this account.
  virtual TaskAnswer RunTask(const std::u16string& name) = 0;
  // Deletes the task. Absent when there was none.
  virtual TaskAnswer RemoveTask(const std::u16string& name) = 0;
  // Done when the task exists and this account may see it, else Absent, or
  // Failed when the scheduler cannot be asked.
  virtual TaskAnswer FindTask(const std::u16string& name) = 0;
};
