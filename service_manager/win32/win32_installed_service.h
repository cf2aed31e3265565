// Installed-service port on Windows: QueryServiceConfigW, the file system's
// full and long path names, and this program's own file, all through the
// wide calls and given as UTF-8 (a path split at "\" in the ANSI code page
// could split a double-byte character).
#pragma once

#include "installed_service_port.h"

class Win32InstalledService final : public InstalledServicePort {
 public:
  std::optional<std::string> ServiceCommandLine(const std::string& serviceName) override;
  std::optional<std::string> ExistingFile(const std::string& path) override;
  std::string OwnFolder() override;
};
