// Launches through the shell, or with an environment of their own.
#include "program_launch.h"

#include <windows.h>
#include <shellapi.h>

#include <cctype>
#include <string>

#include "scoped_handle.h"

namespace {

bool SameName(const std::string& entry, const std::string& name) {
  if (entry.size() <= name.size() || entry[name.size()] != '=') return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(entry[i])) != std::toupper(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// This process's environment with the settings put in (in place of a
// variable of the same name, in any case), as a block of NUL-ended entries
// ended by one more NUL. Entries that start with "=" (the drives' current
// folders) are kept as they are.
std::string EnvironmentBlockWith(const std::vector<EnvironmentSetting>& settings) {
  std::string block;
  if (char* own = GetEnvironmentStringsA()) {
    for (const char* entry = own; *entry; entry += std::char_traits<char>::length(entry) + 1) {
      const std::string text(entry);
      bool replaced = false;
      for (const EnvironmentSetting& setting : settings) replaced = replaced || SameName(text, setting.name);
      if (!replaced) block += text + '\0';
    }
    FreeEnvironmentStringsA(own);
  }
  for (const EnvironmentSetting& setting : settings) block += setting.name + "=" + setting.value + '\0';
  return block + '\0';
}

// The program started directly: the shell's "open" of a program file does
// the same, apart from taking an environment.
void StartWithEnvironment(const std::string& program, const std::string& parameters,
                          const std::vector<EnvironmentSetting>& settings) {
  std::string environment = EnvironmentBlockWith(settings);
  std::string commandLine = "\"" + program + "\"" + (parameters.empty() ? "" : " " + parameters);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, environment.data(), nullptr,
                      &startup, &started))
    return;
  ScopedKernelHandle process(started.hProcess);
  ScopedKernelHandle thread(started.hThread);
}

}  // namespace

void Win32ProgramLaunch::OpenProgram(const std::string& program, const std::string& parameters,
                                     const std::vector<EnvironmentSetting>& environment) {
  // A missing program is not reported, by message box or otherwise.
  if (!environment.empty()) {
    StartWithEnvironment(program, parameters, environment);
    return;
  }
  ShellExecuteA(nullptr, "open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
}
