// What the memory task's copies learn from the system: their own file and
// the user of their session.
#include "memory_task_commands.h"

#include <windows.h>
#include <sddl.h>
#include <wtsapi32.h>

#include <memory>

#include "memory_task.h"
#include "task_scheduler.h"
#include "trim_working_sets_command.h"
#include "working_sets.h"

namespace {

constexpr DWORD kLongestPath = 32768;

std::u16string OwnProgramPath() {
  std::wstring path(kLongestPath, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), kLongestPath);
  if (length == 0 || length >= kLongestPath) return {};
  return std::u16string(path.begin(), path.begin() + length);
}

// One text of the session's, freed with WTSFreeMemory; empty when it cannot
// be had.
std::wstring SessionText(DWORD session, WTS_INFO_CLASS what) {
  LPWSTR text = nullptr;
  DWORD bytes = 0;
  if (!WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, session, what, &text, &bytes) || !text) return {};
  std::wstring copy(text);
  WTSFreeMemory(text);
  return copy;
}

// The user logged on to this process's session: the user who clicked, also
// when the copy runs as the administrator whose password was typed at the
// prompt. It comes from the system, not from the command line, which any
// program could write.
std::u16string SessionUserSid() {
  DWORD session = 0;
  if (!ProcessIdToSessionId(GetCurrentProcessId(), &session)) return {};
  const std::wstring user = SessionText(session, WTSUserName);
  const std::wstring domain = SessionText(session, WTSDomainName);
  if (user.empty()) return {};
  const std::wstring account = domain.empty() ? user : domain + L"\\" + user;
  DWORD sidBytes = 0;
  DWORD domainChars = 0;
  SID_NAME_USE use{};
  LookupAccountNameW(nullptr, account.c_str(), nullptr, &sidBytes, nullptr, &domainChars, &use);
  if (sidBytes == 0) return {};
  std::unique_ptr<BYTE[]> sid(new BYTE[sidBytes]);
  std::wstring foundDomain(domainChars + 1, L'\0');
  if (!LookupAccountNameW(nullptr, account.c_str(), sid.get(), &sidBytes, foundDomain.data(), &domainChars, &use))
    return {};
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(sid.get(), &text)) return {};
  const std::u16string sidText(text, text + lstrlenW(text));
  LocalFree(text);
  return sidText;
}

// The image path as the system gives it for every process, so that the
// comparison with the others' paths is like with like.
std::string OwnImagePath(ProcessPort& processes) {
  std::uint32_t error = 0;
  const ProcessHandleOwner self(processes,
                                processes.OpenProcess(GetCurrentProcessId(), ProcessAccess::QueryImageName, &error));
  std::string path;
  if (!self.IsValid() || !processes.QueryImageName(self.Get(), &path)) return {};
  return path;
}

}  // namespace

unsigned long RunMemoryTaskCopy(const std::vector<std::string>& arguments) {
  MemoryTaskOwner owner;
  if (arguments.size() == 2 && arguments[1] == kMemoryTaskRegister) owner = {OwnProgramPath(), SessionUserSid()};
  Win32TaskScheduler tasks;
  return RunMemoryTaskCommand(arguments, owner, tasks);
}

unsigned long RunTrimWorkingSets(const std::vector<std::string>& arguments) {
  Win32Processes processes;
  return RunTrimWorkingSetsCommand(arguments, OwnImagePath(processes), processes);
}
