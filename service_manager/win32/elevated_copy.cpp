// The program's elevated copy, started and waited for.
#include "elevated_copy.h"

#include "elevated_launch.h"
#include "scoped_handle.h"

namespace {

// The copy makes one request of the service control manager, which answers
// within seconds; a copy that has not ended by then counts as refused.
constexpr DWORD kCopyWaitMilliseconds = 60000;

}  // namespace

std::optional<unsigned long> Win32ElevatedCopy::RunElevatedCopy(const std::string& parameters) {
  // A declined prompt or a failure shows as the failed state in the window.
  return RunThisProgramElevated(window ? window->Handle() : owner, parameters, kCopyWaitMilliseconds);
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
