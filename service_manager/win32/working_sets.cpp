// EnumProcesses, the first module's base name, EmptyWorkingSet.
#include "working_sets.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>

#include "scoped_handle.h"

namespace {

constexpr DWORD kMaxProcesses = 1024;
constexpr DWORD kBaseNameChars = 512;  // 511 characters and the terminator

void DebugLine(const char* format, long value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  OutputDebugStringA(line);
}

// The service's processes belong to another account: without the debug
// privilege (held by administrators) they cannot be opened. Each failure is
// reported and the walk goes on; processes it cannot open are skipped.
void EnableDebugPrivilege() {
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

void TrimIfNamed(DWORD processId, const std::string& wanted) {
  // Only the rights the work needs: reading the module list and name, and
  // setting the working-set quota. Full access would be refused where these
  // are granted.
  ScopedKernelHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_SET_QUOTA, FALSE, processId));
  if (!process.IsValid()) {
    // Without rights over the process (the service runs under another
    // account and this program as the user) it is passed over, and said so.
    DebugLine("OpenProcess failed (%ld).\r\n", static_cast<long>(GetLastError()));
    return;
  }
  HMODULE firstModule = nullptr;
  DWORD needed = 0;
  if (!EnumProcessModules(process.Get(), &firstModule, sizeof firstModule, &needed) || needed == 0) return;
  char baseName[kBaseNameChars] = {};
  if (GetModuleBaseNameA(process.Get(), firstModule, baseName, kBaseNameChars) == 0) return;
  OutputDebugStringA(baseName);
  OutputDebugStringA("\r\n");
  if (!IsWatchedProcessName(baseName, wanted)) return;
  if (!EmptyWorkingSet(process.Get())) {
    OutputDebugStringA(baseName);
    OutputDebugStringA(" kill \r\n");
  }
}

}  // namespace

void Win32WorkingSets::TrimProcessWorkingSets(const std::string& name) {
  EnableDebugPrivilege();
  DWORD processIds[kMaxProcesses];
  DWORD bytes = 0;
  if (!EnumProcesses(processIds, sizeof processIds, &bytes)) {
    DebugLine("EnumProcesses failed (%ld).\n", static_cast<long>(GetLastError()));
    return;
  }
  const DWORD count = bytes / sizeof(DWORD);
  DebugLine("EnumProcesses Count(%ld).\n", static_cast<long>(count));
  for (DWORD i = 0; i < count; ++i) {
    DebugLine("EnumProcesses (%ld).\r\n", static_cast<long>(processIds[i]));
    TrimIfNamed(processIds[i], name);
  }
}
