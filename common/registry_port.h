// Registry port: the RegXxxA calls the settings make, with their Win32
// result codes. Every key handle that an open or create returns is closed
// with CloseKey.
#pragma once

#include <cstdint>
#include <string>

using RegistryHandle = std::uintptr_t;

// Root of all product settings.
inline constexpr RegistryHandle kHkeyCurrentUser = 0x80000001u;

inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorMoreData = 234;

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegDword = 4;

enum class RegistryAccess { All, Query, Read, Write };

class RegistryPort {
 public:
  virtual ~RegistryPort() = default;

  // RegCreateKeyExA: non-volatile, all access; creates missing keys.
  virtual long CreateKey(RegistryHandle root, const std::string& path, RegistryHandle* key) = 0;
  // RegOpenKeyExA with the given access; never creates.
  virtual long OpenKey(RegistryHandle root, const std::string& path, RegistryAccess access,
                       RegistryHandle* key) = 0;
  // RegQueryValueExA. `type` may be null. With `data` null only the type and
  // size are asked. `size` holds the buffer size in bytes and receives the
  // value's size; a value larger than the buffer gives kErrorMoreData.
  virtual long QueryValue(RegistryHandle key, const std::string& name, std::uint32_t* type,
                          char* data, std::uint32_t* size) = 0;
  // RegSetValueExA with `size` bytes of `data`.
  virtual long SetValue(RegistryHandle key, const std::string& name, std::uint32_t type,
                        const char* data, std::uint32_t size) = 0;
  virtual void CloseKey(RegistryHandle key) = 0;
};
