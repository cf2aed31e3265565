// The program started by the memory task with the highest rights: it trims
// the server's processes of its own installation and ends.
#pragma once

#include <string>
#include <vector>

#include "process_port.h"

// The only argument of the task's program.
inline constexpr char kTrimWorkingSetsSwitch[] = "--trim-working-sets";

// Its exit codes.
inline constexpr unsigned long kTrimWorkingSetsDone = 0;     // the process list was walked
inline constexpr unsigned long kTrimWorkingSetsFailed = 1;   // its own folder or the list could not be had
inline constexpr unsigned long kTrimWorkingSetsCommandRefused = 2;  // any other command line

// True when the program's arguments start with the switch: the program does
// the trimming and ends, before and instead of everything else a start does.
bool IsTrimWorkingSetsCommand(const std::vector<std::string>& arguments);

// Exactly the switch and nothing else is taken. Then, with "SeDebugPrivilege"
// enabled, the processes named "tomcat6.exe" and then "servicesetup.exe"
// whose images lie below the folder of `ownImagePath` (this program's own
// image, which only an administrator can place) have their working sets
// emptied; a process of that name elsewhere is left alone. Returns the exit
// code.
unsigned long RunTrimWorkingSetsCommand(const std::vector<std::string>& arguments, const std::string& ownImagePath,
                                        ProcessPort& processes);
