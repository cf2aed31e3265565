// The memory task: its definition, the elevated copy that registers and
// removes it, the box's change and the watchdog's use of it.
#include "memory_task.h"

#include "server_idle.h"
#include "trim_working_sets_command.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Up to the last "\" or "/"; empty when there is none.
std::u16string FolderOf(const std::u16string& path) {
  const std::size_t separator = path.find_last_of(u"\\/");
  return separator == std::u16string::npos ? std::u16string() : path.substr(0, separator);
}

std::u16string Widen(const char* ascii) { return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii)); }

}  // namespace

bool IsWellFormedSid(const std::u16string& sid) {
  if (sid.size() < 5 || sid.size() > 184 || sid.compare(0, 4, u"S-1-") != 0) return false;
  int numbers = 0;
  std::size_t digits = 0;
  for (std::size_t i = 4; i <= sid.size(); ++i) {
    if (i == sid.size() || sid[i] == u'-') {
      if (digits == 0 || digits > 10) return false;
      ++numbers;
      digits = 0;
    } else if (IsDigit(sid[i])) {
      ++digits;
    } else {
      return false;
    }
  }
  return numbers >= 1 && numbers <= 16;  // the authority and up to 15 sub-authorities
}

bool MemoryTaskFor(const MemoryTaskOwner& owner, ScheduledTask* task) {
  const std::u16string folder = FolderOf(owner.program);
  if (folder.empty() || !IsWellFormedSid(owner.userSid)) return false;
  task->name = kMemoryTaskName;
  task->program = owner.program;
  task->arguments = Widen(kTrimWorkingSetsSwitch);
  task->workingFolder = folder;
  // Protected (no inherited entries): full access for the local system
  // account and the administrators; read and execute, which is what running
  // a task asks, for the user who ticked the box.
  task->accessControl = u"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FRFX;;;" + owner.userSid + u")";
  return true;
}

bool IsMemoryTaskCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == kMemoryTaskSwitch;
}

unsigned long RunMemoryTaskCommand(const std::vector<std::string>& arguments, const MemoryTaskOwner& owner,
                                   TaskSchedulerPort& tasks) {
  if (arguments.size() != 2 || arguments[0] != kMemoryTaskSwitch) return kMemoryTaskCommandRefused;
  if (arguments[1] == kMemoryTaskRegister) {
    ScheduledTask task;
    if (!MemoryTaskFor(owner, &task)) return kMemoryTaskFailed;
    return tasks.RegisterTask(task) == TaskAnswer::Done ? kMemoryTaskDone : kMemoryTaskFailed;
  }
  if (arguments[1] == kMemoryTaskRemove)
    return tasks.RemoveTask(kMemoryTaskName) == TaskAnswer::Failed ? kMemoryTaskFailed : kMemoryTaskDone;
  return kMemoryTaskCommandRefused;
}

bool SwitchMemoryTask(bool on, TaskSchedulerPort& tasks, ElevatedCopyPort& elevation) {
  // Unticking needs no prompt when there is nothing to remove.
  if (!on && tasks.FindTask(kMemoryTaskName) == TaskAnswer::Absent) return true;
  const std::string parameters = std::string(kMemoryTaskSwitch) + " " + (on ? kMemoryTaskRegister : kMemoryTaskRemove);
  const auto exitCode = elevation.RunElevatedCopy(parameters);
  return exitCode && *exitCode == kMemoryTaskDone;
}

void TrimServerProcesses(bool elevated, TaskSchedulerPort& tasks, ProcessPort& processes) {
  if (!elevated && tasks.RunTask(kMemoryTaskName) == TaskAnswer::Done) return;
  TrimWatchedProcesses(processes);
}
