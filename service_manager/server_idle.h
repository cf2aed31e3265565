// The memory watchdog's check: when the application server has been idle,
// the working sets of its processes are emptied.
#pragma once

#include <ctime>
#include <string>

#include "image_base_name.h"
#include "log_activity.h"
#include "process_port.h"
#include "product_settings.h"

inline constexpr unsigned kWatchdogPeriodMilliseconds = 60000;

// The server's processes, trimmed in this order.
inline constexpr const char* kWatchedProcesses[] = {"tomcat6.exe", "servicesetup.exe"};

// Room for this many process identifiers.
inline constexpr std::size_t kMaxProcesses = 1024;

// A process's base name names the watched one: compared in lower case (only
// ASCII letters change; a name holding a double-byte character never equals
// the ASCII names watched).
bool IsWatchedProcessName(const std::string& baseName, const std::string& wanted);

// Enables the debug privilege and walks the process list (each step on the
// debug output, a process that cannot be opened too). Each process's name is its image name where the system can
// tell it (it can across 32-bit and 64-bit processes), otherwise its first
// module's name. Only processes whose base name is `name` in lower case are
// opened for trimming and have their working sets emptied.
void TrimProcessWorkingSets(ProcessPort& processes, const std::string& name);

// As TrimProcessWorkingSets, for the processes whose image lies below
// `folder` (both in the ANSI code page, compared as LiesBelowFolder does:
// whole names, letters in either case): a name alone, without the image's
// full path, does not do. False when the process list cannot be had.
bool TrimInstalledProcessWorkingSets(ProcessPort& processes, const std::string& name, const std::string& folder);

// Both watched processes, in their order.
void TrimWatchedProcesses(ProcessPort& processes);

// True when today's Catalina log below the install folder (Path, "0" when
// unset) shows no recent activity.
bool ServerIsIdle(const ProductSettings& settings, const LocalClock& clock);

// Trims both processes when the server is idle.
void CheckServerIdle(const ProductSettings& settings, ProcessPort& processes, const LocalClock& clock);
