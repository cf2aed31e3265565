// The installed service and this program's own file, as the system knows them.
#include "win32_installed_service.h"

#include <windows.h>

#include <vector>

#include "scoped_handle.h"

namespace {

// The first call measures and the second fills. Bytes that are invalid in the code page give an
// empty result, the same as empty text, and the callers treat both as having no name or path.
std::wstring Widen(const std::string& text, UINT codePage) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string ToUtf8(const std::wstring& text) {
  // The conversion call reports a length of zero as an error, so empty text is answered before it.
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
  return bytes;
}

// The full path with every short (8.3) name spelt out, so that a name the
// installer wrote short compares equal to the same folder written long.
std::optional<std::wstring> FullLongPath(const std::wstring& path) {
  // Room for the longest path Windows handles, 32767 characters, and its terminator.
  std::vector<wchar_t> full(32768);
  const DWORD fullLength = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // When the buffer is too small the call returns the size it needs, so a length that reaches the
  // buffer's size means that no usable path was written.
  if (fullLength == 0 || fullLength >= full.size()) return std::nullopt;
  std::vector<wchar_t> longer(32768);
  // This call looks the names up on the disk and fails for a path that does not exist, so a
  // missing file already ends here with nullopt.
  const DWORD longLength = GetLongPathNameW(full.data(), longer.data(), static_cast<DWORD>(longer.size()));
  if (longLength == 0 || longLength >= longer.size()) return std::nullopt;
  return std::wstring(longer.data(), longLength);
}

}  // namespace

std::optional<std::string> Win32InstalledService::ServiceCommandLine(const std::string& serviceName) {
  // The name is the one OpenServiceA takes: text of the ANSI code page.
  const std::wstring name = Widen(serviceName, CP_ACP);
  if (name.empty()) return std::nullopt;
  // Both handles ask only for the rights needed to read a configuration, so that no
  // administrator's rights are requested.
  ScopedServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager.IsValid()) return std::nullopt;
  ScopedServiceHandle service(OpenServiceW(manager.Get(), name.c_str(), SERVICE_QUERY_CONFIG));
  if (!service.IsValid()) return std::nullopt;
  DWORD needed = 0;
  // Asking with no buffer is meant to fail with ERROR_INSUFFICIENT_BUFFER and to set the size
  // needed; any other outcome leaves no size to work with.
  if (QueryServiceConfigW(service.Get(), nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return std::nullopt;
  // QUERY_SERVICE_CONFIGW holds pointers: the buffer is aligned for them.
  std::vector<QUERY_SERVICE_CONFIGW> buffer(needed / sizeof(QUERY_SERVICE_CONFIGW) + 1);
  // Dividing and adding one gives at least the bytes needed: in the 32-bit program, with a 36-byte
  // structure, 300 bytes give 8 + 1 elements, which is 324 bytes.
  const std::size_t bufferBytes = buffer.size() * sizeof buffer[0];
  if (!QueryServiceConfigW(service.Get(), buffer.data(), static_cast<DWORD>(bufferBytes), &needed))
    return std::nullopt;
  // The string lies inside the buffer, so it is converted before the buffer goes out of scope.
  const wchar_t* binary = buffer.front().lpBinaryPathName;
  if (!binary || !*binary) return std::nullopt;
  return ToUtf8(binary);
}

std::optional<std::string> Win32InstalledService::ExistingFile(const std::string& path) {
  const std::wstring wide = Widen(path, CP_UTF8);
  if (wide.empty()) return std::nullopt;
  const auto full = FullLongPath(wide);
  if (!full) return std::nullopt;
  const DWORD attributes = GetFileAttributesW(full->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
  return ToUtf8(*full);
}

// The folder comes without a closing backslash: C:\App\manager.exe gives C:\App. Any failure gives
// an empty string.
std::string Win32InstalledService::OwnFolder() {
  std::vector<wchar_t> program(32768);
  const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  // A path cut to fit is reported with a length equal to the buffer's size, so equality counts as
  // failure too.
  if (length == 0 || length >= program.size()) return {};
  const auto full = FullLongPath(std::wstring(program.data(), length));
  if (!full) return {};
  const std::size_t separator = full->find_last_of(L'\\');
  if (separator == std::wstring::npos) return {};
  return ToUtf8(full->substr(0, separator));
}
