// Registry port on Windows.
#include "win32_registry.h"

#include <windows.h>

namespace {

// The portable root value is the 32-bit one; the real constant is sign-extended on 64-bit.
HKEY ToHkey(RegistryHandle handle) {
  if (handle == kHkeyCurrentUser) return HKEY_CURRENT_USER;
  // Any other value is taken to be a real HKEY, such as CreateKey and OpenKey give out; no other
  // predefined root is translated here.
  return reinterpret_cast<HKEY>(handle);
}

REGSAM ToSam(RegistryAccess access) {
  switch (access) {
    case RegistryAccess::All:
      return KEY_ALL_ACCESS;
    case RegistryAccess::Query:
      return KEY_QUERY_VALUE;
    case RegistryAccess::Read:
      return KEY_READ;
    case RegistryAccess::Write:
      return KEY_WRITE;
  }
  // Reached only by a value outside the four cases, which then gets no right to write.
  return KEY_READ;
}

}  // namespace

long Win32Registry::CreateKey(RegistryHandle root, const std::string& path, RegistryHandle* key) {
  HKEY created = nullptr;
  DWORD disposition = 0;
  // Opens the key if it already exists. The disposition is not passed on, so the caller cannot
  // tell a new key from an old one. Full access is requested, so an existing key that grants only
  // reading fails here.
  const LONG result = RegCreateKeyExA(ToHkey(root), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_ALL_ACCESS, nullptr, &created, &disposition);
  if (result == ERROR_SUCCESS) *key = reinterpret_cast<RegistryHandle>(created);
  return result;
}

long Win32Registry::OpenKey(RegistryHandle root, const std::string& path, RegistryAccess access,
                            RegistryHandle* key) {
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExA(ToHkey(root), path.c_str(), 0, ToSam(access), &opened);
  // `*key` is written only on success; after a failure it still holds whatever the caller put
  // there.
  if (result == ERROR_SUCCESS) *key = reinterpret_cast<RegistryHandle>(opened);
  return result;
}

long Win32Registry::QueryValue(RegistryHandle key, const std::string& name, std::uint32_t* type,
                               char* data, std::uint32_t* size) {
  DWORD valueType = 0;
  DWORD valueSize = size ? *size : 0;
  // `size` goes in as the capacity of `data` and comes out as the value's length in bytes. With 4
  // going in for a 6-byte value, the result is ERROR_MORE_DATA and `*size` becomes 6, so a caller
  // can retry with enough room.
  const LONG result = RegQueryValueExA(ToHkey(key), name.c_str(), nullptr, &valueType,
                                       reinterpret_cast<BYTE*>(data), size ? &valueSize : nullptr);
  if (type) *type = valueType;
  if (size) *size = valueSize;
  return result;
}

long Win32Registry::SetValue(RegistryHandle key, const std::string& name, std::uint32_t type,
                             const char* data, std::uint32_t size) {
  // `size` counts bytes, and for text types it has to include the terminating zero.
  return RegSetValueExA(ToHkey(key), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data),
                        size);
}

void Win32Registry::CloseKey(RegistryHandle key) { RegCloseKey(ToHkey(key)); }
