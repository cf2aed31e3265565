// The memory watchdog's check: when the application server has been idle,
// the working sets of its processes are emptied.
#pragma once

#include <ctime>
#include <string>

#include "product_settings.h"

inline constexpr unsigned kWatchdogPeriodMilliseconds = 60000;

// The server's processes, trimmed in this order.
inline constexpr const char* kWatchedProcesses[] = {"tomcat6.exe", "servicesetup.exe"};

// Empties the working sets of every process with the given module base name.
class WorkingSetPort {
 public:
  virtual ~WorkingSetPort() = default;
  virtual void TrimProcessWorkingSets(const std::string& name) = 0;
};

// A process's module base name names the watched one: compared in lower
// case (only ASCII letters change, so no byte of a double-byte character
// is touched).
bool IsWatchedProcessName(const std::string& baseName, const std::string& wanted);

// Reads today's Catalina log below the install folder (Path, "0" when
// unset) and trims both processes when it shows no recent activity.
void CheckServerIdle(const ProductSettings& settings, WorkingSetPort& workingSets, std::time_t now);
