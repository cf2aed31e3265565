// Process port: the process list and the working sets of its processes, as
// the memory watchdog uses them (EnumProcesses, OpenProcess, the image name
// or the first module's name, EmptyWorkingSet, the debug output).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An open process; kNoProcess for none.
using ProcessHandle = std::uintptr_t;
inline constexpr ProcessHandle kNoProcess = 0;

// What a process is opened for; each asks only the rights that work needs.
enum class ProcessAccess {
  QueryImageName,  // the limited query right
  ReadModules,     // query and memory read rights, for the module list
  Trim,            // the quota right with a query right
};

class ProcessPort {
 public:
  virtual ~ProcessPort() = default;

  // Enables "SeDebugPrivilege" on the process's own token. Each failure is
  // written to the standard output; the caller goes on either way.
  virtual void EnableDebugPrivilege() = 0;

  // Up to `limit` process identifiers, in the system's order. False, with
  // the system's error code and `ids` untouched, when the list cannot be had.
  virtual bool EnumProcessIds(std::size_t limit, std::vector<std::uint32_t>* ids, std::uint32_t* error) = 0;

  // kNoProcess, with the system's error code, when the process cannot be
  // opened with that access.
  virtual ProcessHandle OpenProcess(std::uint32_t id, ProcessAccess access, std::uint32_t* error) = 0;
  virtual void CloseProcess(ProcessHandle process) = 0;

  // Whether the system can tell a process's image name (QueryFullProcessImageNameA).
  virtual bool HasImageNameQuery() = 0;
  // The full path of the process's image, ANSI code page; works across
  // 32-bit and 64-bit processes. False, `path` untouched, when it fails.
  virtual bool QueryImageName(ProcessHandle process, std::string* path) = 0;
  // The base name of the process's first module (EnumProcessModules,
  // GetModuleBaseNameA), at most 511 characters. False, `name` untouched,
  // when there is none or it cannot be read (a 32-bit caller cannot read
  // the modules of a 64-bit process).
  virtual bool FirstModuleBaseName(ProcessHandle process, std::string* name) = 0;

  // Empties the process's working set; false when the system refuses.
  virtual bool EmptyProcessWorkingSet(ProcessHandle process) = 0;

  // One text to the system debug output.
  virtual void DebugOutput(const std::string& text) = 0;
};

// Closes the process it holds when it goes.
class ProcessHandleOwner {
 public:
  ProcessHandleOwner(ProcessPort& port, ProcessHandle handle) : port(port), handle(handle) {}
  ~ProcessHandleOwner() {
    if (handle != kNoProcess) port.CloseProcess(handle);
  }
  ProcessHandleOwner(const ProcessHandleOwner&) = delete;
  ProcessHandleOwner& operator=(const ProcessHandleOwner&) = delete;

  bool IsValid() const { return handle != kNoProcess; }
  ProcessHandle Get() const { return handle; }

 private:
  ProcessPort& port;
  ProcessHandle handle;
};
