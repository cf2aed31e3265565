// The Task Scheduler's XML definition of an on-demand task.
#pragma once

#include <string>

#include "task_scheduler_port.h"

// The task as the scheduler's XML (schema version 1.2): run by the local
// system account with the highest rights; no triggers, so it runs only when
// asked; one run at a time, ended after ten minutes (the walk takes seconds),
// not held back or stopped by batteries; the program in quotes (a folder
// name with a space must not let the system try a shorter program name
// first). Texts are escaped, so a path with "&" or "<" stays a path.
std::u16string ScheduledTaskXml(const ScheduledTask& task);
