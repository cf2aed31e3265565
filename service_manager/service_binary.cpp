// The program a service runs, found as the system finds it.
#include "service_binary.h"

#include "windows_path.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The system appends ".exe" to a program name whose file name has no
// extension.
std::string WithProgramExtension(const std::string& path) {
  const std::size_t name = path.find_last_of("\\/");
  const std::size_t dot = path.find('.', name == std::string::npos ? 0 : name + 1);
  return dot == std::string::npos ? path + ".exe" : path;
}

}  // namespace

std::optional<std::string> ServiceBinaryFile(const std::string& commandLine, InstalledServicePort& system) {
  std::size_t start = 0;
  while (start < commandLine.size() && IsBlank(commandLine[start])) ++start;
  if (start == commandLine.size()) return std::nullopt;
  if (commandLine[start] == '"') {
    const std::size_t close = commandLine.find('"', start + 1);
    if (close == std::string::npos || close == start + 1) return std::nullopt;
    return system.ExistingFile(WithProgramExtension(commandLine.substr(start + 1, close - start - 1)));
  }
  // Unquoted: each blank may end the program's name. The shortest candidate
  // that exists wins, which is the one the system would start.
  for (std::size_t end = start; end <= commandLine.size(); ++end) {
    if (end < commandLine.size() && !IsBlank(commandLine[end])) continue;
    if (end == start || IsBlank(commandLine[end - 1])) continue;  // runs of blanks: tried once
    if (auto file = system.ExistingFile(WithProgramExtension(commandLine.substr(start, end - start)))) return file;
  }
  return std::nullopt;
}

bool ServiceBelongsToInstallation(const std::string& serviceName, InstalledServicePort& system) {
  const auto commandLine = system.ServiceCommandLine(serviceName);
  if (!commandLine) return false;
  const auto binary = ServiceBinaryFile(*commandLine, system);
  const std::string folder = system.OwnFolder();
  return binary && !folder.empty() && LiesBelowFolder(*binary, folder);
}
