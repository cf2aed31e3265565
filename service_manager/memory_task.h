// Memory optimisation for a service manager that runs as the user. The
// server's processes run as the local system account, which the user's
// rights cannot trim; an on-demand Task Scheduler task, registered once by an
// elevated copy of the program when the user ticks the box, trims them with
// the highest rights whenever the watchdog finds the server idle.
#pragma once

#include <string>
#include <vector>

#include "elevated_copy_port.h"
#include "process_port.h"
#include "task_scheduler_port.h"

inline constexpr char16_t kMemoryTaskName[] = u"Vellumo内存优化";

// The elevated copy's first argument; "register" or "remove" follows.
inline constexpr char kMemoryTaskSwitch[] = "--memory-task";
inline constexpr char kMemoryTaskRegister[] = "register";
inline constexpr char kMemoryTaskRemove[] = "remove";

// The copy's exit codes.
inline constexpr unsigned long kMemoryTaskDone = 0;     // registered, or removed (also: there was none)
inline constexpr unsigned long kMemoryTaskFailed = 1;   // the scheduler refused, or the copy could not tell
                                                        // its own file or its session's user
inline constexpr unsigned long kMemoryTaskCommandRefused = 2;  // not a request it makes

// What the elevated copy tells of itself, from the system, never from its
// command line: its own file, which the task runs, and the user logged on
// to its session (who clicked the box; the copy itself may run as another
// account, the administrator whose password was typed at the prompt).
struct MemoryTaskOwner {
  std::u16string program;  // full path of the copy's own file; empty when unknown
  std::u16string userSid;  // "S-1-..."; empty when unknown
};

// "S-", the revision 1, an authority and up to 15 sub-authorities, all
// decimal: nothing that could end an entry of a security descriptor.
bool IsWellFormedSid(const std::u16string& sid);

// The task that trims the server: the program with "--trim-working-sets" in
// its own folder, run by the local system account. The local system account
// and the administrators have every right; the user may read and run it,
// nothing more. False when the owner lacks a program in a folder or a well-
// formed user.
bool MemoryTaskFor(const MemoryTaskOwner& owner, ScheduledTask* task);

// True when the program's arguments (without the program itself) start with
// the switch: the program is the elevated copy, does its one request and
// ends, before and instead of everything else a start does.
bool IsMemoryTaskCommand(const std::vector<std::string>& arguments);

// What the copy does, with administrator rights. Its command line could have
// been written by anyone, so exactly the switch and "register" or "remove"
// are taken; anything else is refused (kMemoryTaskCommandRefused) without
// touching the scheduler. Returns the exit code.
unsigned long RunMemoryTaskCommand(const std::vector<std::string>& arguments, const MemoryTaskOwner& owner,
                                   TaskSchedulerPort& tasks);

// The box was clicked in a program that runs as the user. Before the option
// changes, the task is made to match it through the elevated copy: ticked,
// the copy registers it (one prompt, at the user's own click); unticked, the
// copy removes it, unless there is none that this user can see (then no
// prompt). True when the option may change; false when the user declined
// the prompt or the copy failed: the box and checkmem stay as they were.
bool SwitchMemoryTask(bool on, TaskSchedulerPort& tasks, ElevatedCopyPort& elevation);

// Where the idle watchdog trims the server's processes. An elevated program
// trims them itself. Otherwise the task does it; only when the task cannot
// be run (not registered, or not for this user) does the program trim what
// its own rights reach, as it always did.
void TrimServerProcesses(bool elevated, TaskSchedulerPort& tasks, ProcessPort& processes);
