// The memory watchdog's idle check.
#include "server_idle.h"

#include "log_activity.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsWatchedProcessName(const std::string& baseName, const std::string& wanted) {
  if (baseName.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < baseName.size(); ++i)
    if (LowerAscii(baseName[i]) != wanted[i]) return false;
  return true;
}

void CheckServerIdle(const ProductSettings& settings, WorkingSetPort& workingSets, std::time_t now) {
  const LogTimes times = LogTimesAt(now);
  const std::string log = CatalinaLogPath(settings.GetAppSettingOrZero("", "Path"), times.today);
  if (HasRecentLogActivity(log, times)) return;
  for (const char* name : kWatchedProcesses) workingSets.TrimProcessWorkingSets(name);
}
