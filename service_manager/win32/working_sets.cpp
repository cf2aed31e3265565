// EnumProcesses, the image or first module's name, EmptyWorkingSet.
#include "working_sets.h"

#include <psapi.h>

#include <cstdio>

#include "scoped_handle.h"

namespace {

constexpr DWORD kBaseNameChars = 512;  // 511 characters and the terminator
constexpr DWORD kImagePathChars = 32768;  // the longest path the system knows

HANDLE ToHandle(ProcessHandle process) { return reinterpret_cast<HANDLE>(process); }

// The query right the system knows: the limited one (Windows Vista on) opens
// other accounts' processes where the full one is refused.
DWORD QueryRight(bool limited) { return limited ? PROCESS_QUERY_LIMITED_INFORMATION : PROCESS_QUERY_INFORMATION; }

}  // namespace

Win32Processes::Win32Processes() {
  // Through void (*)(void), the one function type every other converts to.
  if (const FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA"))
    queryImageName = reinterpret_cast<QueryImageNameFunction>(reinterpret_cast<void (*)()>(found));
}

// The service's processes belong to another account: without the debug
// privilege (held by administrators) they cannot be opened. Each failure is
// reported and the walk goes on; processes it cannot open are skipped.
void Win32Processes::EnableDebugPrivilege() {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken)) {
    std::printf("Process token open Error: %u\n", static_cast<unsigned>(GetLastError()));
    std::fflush(stdout);
    return;
  }
  ScopedKernelHandle token(rawToken);
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (!LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &privileges.Privileges[0].Luid)) {
    std::printf("Lookup Privilege value Error: %u\n", static_cast<unsigned>(GetLastError()));
  } else if (!AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof privileges, nullptr, nullptr)) {
    std::printf("Adjust Privilege value Error: %u\n", static_cast<unsigned>(GetLastError()));
  } else if (GetLastError() == ERROR_NOT_ALL_ASSIGNED) {
    std::printf("Token does not have the provilege\n");
  }
  std::fflush(stdout);
}

bool Win32Processes::EnumProcessIds(std::size_t limit, std::vector<std::uint32_t>* ids, std::uint32_t* error) {
  std::vector<DWORD> found(limit);
  const DWORD room = static_cast<DWORD>(limit) * static_cast<DWORD>(sizeof(DWORD));
  DWORD bytes = 0;
  if (!::EnumProcesses(found.data(), room, &bytes)) {
    *error = GetLastError();
    return false;
  }
  found.resize(bytes / sizeof(DWORD));
  ids->assign(found.begin(), found.end());
  return true;
}

ProcessHandle Win32Processes::OpenProcess(std::uint32_t id, ProcessAccess access, std::uint32_t* error) {
  DWORD rights = 0;
  switch (access) {
    case ProcessAccess::QueryImageName:
      rights = QueryRight(true);
      break;
    case ProcessAccess::ReadModules:
      rights = PROCESS_QUERY_INFORMATION | PROCESS_VM_READ;
      break;
    case ProcessAccess::Trim:
      rights = PROCESS_SET_QUOTA | QueryRight(HasImageNameQuery());
      break;
  }
  HANDLE process = ::OpenProcess(rights, FALSE, id);
  if (!process) *error = GetLastError();
  return reinterpret_cast<ProcessHandle>(process);
}

void Win32Processes::CloseProcess(ProcessHandle process) { CloseHandle(ToHandle(process)); }

bool Win32Processes::QueryImageName(ProcessHandle process, std::string* path) {
  if (!queryImageName) return false;
  std::string found(kImagePathChars, '\0');
  DWORD length = kImagePathChars;
  if (!queryImageName(ToHandle(process), 0, found.data(), &length) || length >= kImagePathChars) return false;
  found.resize(length);
  *path = std::move(found);
  return true;
}

bool Win32Processes::FirstModuleBaseName(ProcessHandle process, std::string* name) {
  HMODULE firstModule = nullptr;
  DWORD needed = 0;
  if (!EnumProcessModules(ToHandle(process), &firstModule, sizeof firstModule, &needed) || needed == 0) return false;
  char baseName[kBaseNameChars] = {};
  const DWORD length = GetModuleBaseNameA(ToHandle(process), firstModule, baseName, kBaseNameChars);
  if (length == 0) return false;
  name->assign(baseName, length);
  return true;
}

bool Win32Processes::EmptyProcessWorkingSet(ProcessHandle process) {
  return ::EmptyWorkingSet(ToHandle(process)) != FALSE;
}

void Win32Processes::DebugOutput(const std::string& text) { OutputDebugStringA(text.c_str()); }
