// Program launch port on Windows: ShellExecuteA with the "open" verb; a
// launch with settings of its own gets them in an environment block made
// for it alone (CreateProcessA), since the shell takes no environment.
#pragma once

#include "program_launch_port.h"

class Win32ProgramLaunch final : public ProgramLaunchPort {
 public:
  void OpenProgram(const std::string& program, const std::string& parameters,
                   const std::vector<EnvironmentSetting>& environment) override;
};
