// ReadFile and WriteFile on the standard handles.
#include "std_handles.h"

#include <windows.h>

#include <algorithm>

namespace {
// One call moves at most this much; the loops do the rest.
constexpr std::size_t kMaxCallBytes = 1u << 30;
}  // namespace

std::size_t StandardInput::Read(char* buffer, std::size_t size) {
  DWORD read = 0;
  // A pipe whose writer has closed it fails with ERROR_BROKEN_PIPE: the end
  // of the input, as a read of nothing is.
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(std::min(size, kMaxCallBytes)), &read,
                nullptr))
    return 0;
  return read;
}

bool StandardOutput::Write(const char* data, std::size_t size) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(output, data, static_cast<DWORD>(std::min(size, kMaxCallBytes)), &written, nullptr) ||
        written == 0)
      return false;
    data += written;
    size -= written;
  }
  return true;
}
