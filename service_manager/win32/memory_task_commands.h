// The two command lines of memory optimisation, each handled by a copy of the
// program that does its one job and ends: the elevated copy that registers or
// removes the memory task, and the task's own program that trims.
#pragma once

#include <string>
#include <vector>

// "--memory-task register|remove", run elevated. Returns the exit code
// (RunMemoryTaskCommand).
unsigned long RunMemoryTaskCopy(const std::vector<std::string>& arguments);

// "--trim-working-sets", run by the task. Returns the exit code
// (RunTrimWorkingSetsCommand).
unsigned long RunTrimWorkingSets(const std::vector<std::string>& arguments);
