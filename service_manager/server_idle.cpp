// The memory watchdog's idle check and the trimming of the server's processes.
#include "server_idle.h"

#include "log_activity.h"
#include "code_pages.h"
#include "windows_path.h"

namespace {

// The system gives paths in the ANSI code page; the comparison takes UTF-8.
std::string Utf8Path(const std::string& ansiPath) {
  return FromUtf16(ToUtf16(ansiPath, CodePage::Ansi), CodePage::Utf8);
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Opens the process; one that cannot be opened (the service runs under
// another account and this program as the user) is passed over, and said so
// on the debug output.
ProcessHandle OpenOrSay(ProcessPort& processes, std::uint32_t id, ProcessAccess access) {
  std::uint32_t error = 0;
  const ProcessHandle process = processes.OpenProcess(id, access, &error);
  if (process == kNoProcess) processes.DebugOutput("OpenProcess failed (" + std::to_string(error) + ").\r\n");
  return process;
}

// The image name where the system has the call, else the first module's name
// (which a 32-bit program cannot read of a 64-bit process). False when
// neither can be had. With `folder` (UTF-8), only the image's full path will
// do, and it must lie below that folder.
bool ProcessBaseName(ProcessPort& processes, std::uint32_t id, const std::string* folder, std::string* baseName) {
  if (processes.HasImageNameQuery()) {
    std::uint32_t error = 0;
    const ProcessHandleOwner process(processes, processes.OpenProcess(id, ProcessAccess::QueryImageName, &error));
    std::string path;
    if (process.IsValid() && processes.QueryImageName(process.Get(), &path)) {
      if (folder && !LiesBelowFolder(Utf8Path(path), *folder)) return false;
      *baseName = ImageBaseName(path);
      return true;
    }
  }
  if (folder) return false;
  const ProcessHandleOwner process(processes, OpenOrSay(processes, id, ProcessAccess::ReadModules));
  return process.IsValid() && processes.FirstModuleBaseName(process.Get(), baseName);
}

// False when the process list cannot be had.
bool TrimMatching(ProcessPort& processes, const std::string& name, const std::string* folder) {
  processes.EnableDebugPrivilege();
  std::vector<std::uint32_t> ids;
  std::uint32_t error = 0;
  if (!processes.EnumProcessIds(kMaxProcesses, &ids, &error)) {
    processes.DebugOutput("EnumProcesses failed (" + std::to_string(error) + ").\n");
    return false;
  }
  processes.DebugOutput("EnumProcesses Count(" + std::to_string(ids.size()) + ").\n");
  for (const std::uint32_t id : ids) {
    processes.DebugOutput("EnumProcesses (" + std::to_string(id) + ").\r\n");
    std::string baseName;
    if (!ProcessBaseName(processes, id, folder, &baseName)) continue;
    processes.DebugOutput(baseName + "\r\n");
    if (!IsWatchedProcessName(baseName, name)) continue;
    const ProcessHandleOwner process(processes, OpenOrSay(processes, id, ProcessAccess::Trim));
    if (!process.IsValid()) continue;
    if (!processes.EmptyProcessWorkingSet(process.Get())) processes.DebugOutput(baseName + " kill \r\n");
  }
  return true;
}

}  // namespace

bool IsWatchedProcessName(const std::string& baseName, const std::string& wanted) {
  if (baseName.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < baseName.size(); ++i)
    if (LowerAscii(baseName[i]) != wanted[i]) return false;
  return true;
}

void TrimProcessWorkingSets(ProcessPort& processes, const std::string& name) {
  static_cast<void>(TrimMatching(processes, name, nullptr));
}

bool TrimInstalledProcessWorkingSets(ProcessPort& processes, const std::string& name, const std::string& folder) {
  const std::string utf8Folder = Utf8Path(folder);
  return TrimMatching(processes, name, &utf8Folder);
}

void TrimWatchedProcesses(ProcessPort& processes) {
  for (const char* name : kWatchedProcesses) TrimProcessWorkingSets(processes, name);
}

bool ServerIsIdle(const ProductSettings& settings, const LocalClock& clock) {
  const std::string log = CatalinaLogPath(settings.GetAppSettingOrZero("", "Path"), LogTimesAt(clock()).today);
  return !HasRecentLogActivity(log, clock);
}

void CheckServerIdle(const ProductSettings& settings, ProcessPort& processes, const LocalClock& clock) {
  if (ServerIsIdle(settings, clock)) TrimWatchedProcesses(processes);
}
