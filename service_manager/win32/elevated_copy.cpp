// The program's elevated copy, started and waited for.
#include "elevated_copy.h"

#include <objbase.h>
#include <shellapi.h>

#include "scoped_handle.h"

namespace {

// The copy makes one request of the service control manager, which answers
// within seconds; a copy that has not ended by then counts as refused.
constexpr DWORD kCopyWaitMilliseconds = 60000;

// ShellExecuteEx may hand its work to shell extensions, which need COM on
// the calling thread (here the service flow's worker).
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

std::optional<unsigned long> Win32ElevatedCopy::RunElevatedCopy(const std::string& parameters) {
  char program[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  ComForThisThread com;
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  // No message box of the shell's own: a declined prompt or a failure shows
  // as the failed state in the window.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.hwnd = window ? window->Handle() : owner;
  info.lpVerb = "runas";
  info.lpFile = program;
  info.lpParameters = parameters.c_str();
  info.nShow = SW_HIDE;
  if (!ShellExecuteExA(&info)) return std::nullopt;  // ERROR_CANCELLED: the user said no
  if (!info.hProcess) return STILL_ACTIVE;  // started, but its end cannot be seen
  ScopedKernelHandle process(info.hProcess);
  WaitForSingleObject(process.Get(), kCopyWaitMilliseconds);
  DWORD exitCode = STILL_ACTIVE;
  if (!GetExitCodeProcess(process.Get(), &exitCode)) return STILL_ACTIVE;
  return exitCode;
}

bool ProcessIsElevated() {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return false;
  ScopedKernelHandle token(rawToken);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) return false;
  return elevation.TokenIsElevated != 0;
}
