// Launches through the shell, or with an environment of their own.
#include "program_launch.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <utility>
#include <vector>

#include "scoped_handle.h"

namespace {

// Narrow text of the ANSI code page as UTF-16.
std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

bool SameName(const std::wstring& entry, const std::wstring& name) {
  return entry.size() > name.size() && entry[name.size()] == L'=' &&
         CompareStringOrdinal(entry.data(), static_cast<int>(name.size()), name.data(), static_cast<int>(name.size()),
                              TRUE) == CSTR_EQUAL;
}

// This process's environment with the settings put in (in place of a
// variable of the same name, in any case), as a block of NUL-ended entries
// ended by one more NUL. Entries that start with "=" (the drives' current
// folders) are kept as they are. UTF-16, so that no value is lost to a
// code page.
std::wstring EnvironmentBlockWith(const std::vector<EnvironmentSetting>& settings) {
  std::vector<std::pair<std::wstring, std::wstring>> added;
  for (const EnvironmentSetting& setting : settings) added.emplace_back(Wide(setting.name), Wide(setting.value));
  std::wstring block;
  if (wchar_t* own = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = own; *entry; entry += std::char_traits<wchar_t>::length(entry) + 1) {
      const std::wstring text(entry);
      bool replaced = false;
      for (const auto& setting : added) replaced = replaced || SameName(text, setting.first);
      if (!replaced) block.append(text).push_back(L'\0');
    }
    FreeEnvironmentStringsW(own);
  }
  for (const auto& setting : added) block.append(setting.first).append(L"=").append(setting.second).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// The program started directly: the shell's "open" of a program file does
// the same, apart from taking an environment.
void StartWithEnvironment(const std::string& program, const std::string& parameters,
                          const std::vector<EnvironmentSetting>& settings) {
  std::wstring environment = EnvironmentBlockWith(settings);
  std::string commandLine = "\"" + program + "\"" + (parameters.empty() ? "" : " " + parameters);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      environment.data(), nullptr, &startup, &started))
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
