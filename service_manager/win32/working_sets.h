// The process port on Windows: the process list (EnumProcesses), process
// names (QueryFullProcessImageNameA where the system has it, psapi's module
// names otherwise) and working-set trimming (EmptyWorkingSet).
#pragma once

#include <windows.h>

#include "process_port.h"

class Win32Processes final : public ProcessPort {
 public:
  Win32Processes();

  void EnableDebugPrivilege() override;
  bool EnumProcessIds(std::size_t limit, std::vector<std::uint32_t>* ids, std::uint32_t* error) override;
  ProcessHandle OpenProcess(std::uint32_t id, ProcessAccess access, std::uint32_t* error) override;
  void CloseProcess(ProcessHandle process) override;
  bool HasImageNameQuery() override { return queryImageName != nullptr; }
  bool QueryImageName(ProcessHandle process, std::string* path) override;
  bool FirstModuleBaseName(ProcessHandle process, std::string* name) override;
  bool EmptyProcessWorkingSet(ProcessHandle process) override;
  void DebugOutput(const std::string& text) override;

 private:
  using QueryImageNameFunction = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, PDWORD);
  // Looked up in kernel32 at start: null on a system without it.
  QueryImageNameFunction queryImageName = nullptr;
};
