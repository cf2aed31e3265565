// The machine's facts for the diagnostic report.
#include "win32_system_facts.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "scoped_handle.h"

namespace {

// Values larger than this are named with their size only: the product's
// values are short texts and numbers.
constexpr DWORD kMaxValueShown = 4096;
// Version resources are a few KiB; a larger one is no program's of ours.
constexpr DWORD kMaxVersionResource = 1 << 20;

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

std::string ValueText(DWORD type, const std::vector<BYTE>& data, DWORD size) {
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && size <= kMaxValueShown) {
    const auto* text = reinterpret_cast<const char*>(data.data());
    return std::string(text, strnlen(text, size));
  }
  if (type == REG_DWORD && size == sizeof(DWORD)) {
    DWORD number = 0;
    std::memcpy(&number, data.data(), sizeof number);
    return std::to_string(number);
  }
  return "(类型 " + std::to_string(type) + ", " + std::to_string(size) + " 字节)";
}

}  // namespace

std::string Win32SystemFacts::LocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  return text;
}

WindowsVersion Win32SystemFacts::QueryWindowsVersion() {
  WindowsVersion version;
  // GetVersionExA answers what the manifest declares; the kernel's own call
  // answers what runs.
  const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (rtlGetVersion && rtlGetVersion(&info) == 0)
    version = {true, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, false};
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  version.is64Bit = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                    system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ||
                    system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
  return version;
}

bool Win32SystemFacts::ReadRegistryValues(const std::string& keyPath,
                                          std::vector<RegistryValueText>& values) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
    return false;
  ScopedRegistryKey key(opened);
  std::vector<RegistryValueText> read;
  for (DWORD index = 0;; ++index) {
    char name[16384];  // the registry's own limit for a value name
    DWORD nameSize = sizeof name;
    DWORD type = 0;
    std::vector<BYTE> data(kMaxValueShown + 1);
    DWORD size = static_cast<DWORD>(data.size());
    LONG result = RegEnumValueA(key.Get(), index, name, &nameSize, nullptr, &type, data.data(), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result == ERROR_MORE_DATA) {
      // Too large to show: its type and size are asked again without the data.
      nameSize = sizeof name;
      result = RegEnumValueA(key.Get(), index, name, &nameSize, nullptr, &type, nullptr, &size);
    }
    if (result != ERROR_SUCCESS) break;
    read.push_back({std::string(name, nameSize), ValueText(type, data, size)});
  }
  values = std::move(read);
  return true;
}

std::string Win32SystemFacts::FileVersion(const std::string& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0 || size > kMaxVersionResource) return {};
  std::vector<DWORD> block((size + sizeof(DWORD) - 1) / sizeof(DWORD));
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return {};
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
      length < sizeof(VS_FIXEDFILEINFO))
    return {};
  return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
         std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(fixed->dwFileVersionLS));
}
