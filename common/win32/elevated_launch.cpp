// Running this program again with full administrator rights.
#include "elevated_launch.h"

#include <objbase.h>
#include <shellapi.h>

#include "scoped_handle.h"

namespace {

// ShellExecuteEx may hand its work to shell extensions, which need COM on
// the calling thread.
class ComForThisThread {
 public:
  ComForThisThread() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComForThisThread() {
    if (initialised) CoUninitialize();
  }
  ComForThisThread(const ComForThisThread&) = delete;
  ComForThisThread& operator=(const ComForThisThread&) = delete;

 private:
  bool initialised;
};

}  // namespace

std::optional<unsigned long> RunThisProgramElevated(HWND owner, const std::string& parameters,
                                                    DWORD waitMilliseconds) {
  char program[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  ComForThisThread com;
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.hwnd = owner;
  info.lpVerb = "runas";
  info.lpFile = program;
  info.lpParameters = parameters.c_str();
  info.nShow = SW_HIDE;
  if (!ShellExecuteExA(&info)) return std::nullopt;  // ERROR_CANCELLED: the user said no
  if (!info.hProcess) return STILL_ACTIVE;           // started, but its end cannot be seen
  ScopedKernelHandle process(info.hProcess);
  WaitForSingleObject(process.Get(), waitMilliseconds);
  DWORD exitCode = STILL_ACTIVE;  // also what a copy still running reports
  if (!GetExitCodeProcess(process.Get(), &exitCode)) return STILL_ACTIVE;
  return exitCode;
}
