// Program launch port: another program started through the shell.
#pragma once

#include <string>
#include <vector>

struct EnvironmentSetting {
  std::string name;
  std::string value;
};

class ProgramLaunchPort {
 public:
  virtual ~ProgramLaunchPort() = default;

  // Starts `program` as the shell's "open" verb does, with `parameters`, no
  // working folder, shown normally. `environment` is added to the started
  // program's environment, and to nothing else the process starts, before,
  // after or meanwhile. Whether the program started is not reported: no
  // caller shows a failure.
  virtual void OpenProgram(const std::string& program, const std::string& parameters,
                           const std::vector<EnvironmentSetting>& environment) = 0;
};
