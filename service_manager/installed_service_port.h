// Installed-service port: what the elevated copy asks of the system to
// decide whether a service belongs to this installation. Paths are UTF-8.
#pragma once

#include <optional>
#include <string>

class InstalledServicePort {
 public:
  virtual ~InstalledServicePort() = default;

  // The command line the service control manager runs for the named service
  // (its configuration's binary path, with quotes and arguments as stored).
  // Nothing when the service does not exist or cannot be queried.
  virtual std::optional<std::string> ServiceCommandLine(const std::string& serviceName) = 0;

  // The full, long form of the path of an existing file (8.3 names spelt
  // out). Nothing when there is no file of that path; a folder is no file.
  virtual std::optional<std::string> ExistingFile(const std::string& path) = 0;

  // The folder of this program's own executable file, full and long; empty
  // when it cannot be read.
  virtual std::string OwnFolder() = 0;
};
