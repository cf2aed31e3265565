// The memory task's program: its command line and the trimming it does.
#include "trim_working_sets_command.h"

#include "image_base_name.h"
#include "server_idle.h"

// Looks at the first argument only; the switch followed by more arguments still counts here and is
// then refused by RunTrimWorkingSetsCommand.
bool IsTrimWorkingSetsCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == kTrimWorkingSetsSwitch;
}

unsigned long RunTrimWorkingSetsCommand(const std::vector<std::string>& arguments, const std::string& ownImagePath,
                                        ProcessPort& processes) {
  if (arguments.size() != 1 || arguments[0] != kTrimWorkingSetsSwitch) return kTrimWorkingSetsCommandRefused;
  const std::string baseName = ImageBaseName(ownImagePath);
  // Also keeps the unsigned subtraction below from wrapping.
  if (baseName.size() >= ownImagePath.size()) return kTrimWorkingSetsFailed;  // no folder
  // The extra 1 drops the separator: "C:\A\b.exe" gives 10 - 5 - 1 = 4 characters, "C:\A".
  const std::string folder = ownImagePath.substr(0, ownImagePath.size() - baseName.size() - 1);
  bool walked = true;
  // The call stands left of && so that a failure for one name does not skip the next.
  for (const char* name : kWatchedProcesses) walked = TrimInstalledProcessWorkingSets(processes, name, folder) && walked;
  return walked ? kTrimWorkingSetsDone : kTrimWorkingSetsFailed;
}
