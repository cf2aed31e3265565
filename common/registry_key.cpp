// RegistryKey: open, query, read and write one registry key through the port.
#include "registry_key.h"

#include <vector>

// Keeps only a key's path between calls and holds a handle just as long as one call needs it.
// RegistryKey::Open checks that the path opens, or creates it, before storing it; the value
// methods then open it again through this holder, whose destructor closes the handle on every
// return path. A key deleted after Open therefore makes those later calls fail instead of using a
// stale handle.
class RegistryKey::OpenedKey {
 public:
  OpenedKey(RegistryPort& port, RegistryHandle root, const std::string& path,
            RegistryAccess access)
      : port(port) {
    result = port.OpenKey(root, path, access, &handle);
  }
  ~OpenedKey() {
    if (IsOpen()) port.CloseKey(handle);
  }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;

  bool IsOpen() const { return result == kErrorSuccess; }
  long Result() const { return result; }
  RegistryHandle Handle() const { return handle; }

 private:
  RegistryPort& port;
  RegistryHandle handle = 0;
  long result;
};

bool RegistryKey::Open(const std::string& path, bool create) {
  if (path.empty()) {
    // With an empty path the later calls work on the root key itself.
    keyPath.clear();
    return true;
  }
  if (create) {
    RegistryHandle handle = 0;
    const long result = port.CreateKey(rootKey, path, &handle);
    if (result != kErrorSuccess) return false;
    port.CloseKey(handle);
  } else {
    // Only a probe, closed at the end of this block. It asks for full access, so a key the user
    // may only read does not open here.
    OpenedKey key(port, rootKey, path, RegistryAccess::All);
    lastResult = key.Result();
    if (!key.IsOpen()) return false;
  }
  keyPath = path;
  return true;
}

std::uint32_t RegistryKey::ValueType(const std::string& name) {
  OpenedKey key(port, rootKey, keyPath, RegistryAccess::Query);
  lastResult = key.Result();
  if (!key.IsOpen()) return 0;
  std::uint32_t type = 0;
  std::uint32_t size = 0;
  lastResult = port.QueryValue(key.Handle(), name, &type, nullptr, &size);
  return lastResult == kErrorSuccess ? type : 0;
}

std::string RegistryKey::ReadString(const std::string& name, const std::string& fallback) {
  const std::uint32_t type = ValueType(name);
  if (type != kRegSz && type != kRegExpandSz) return fallback;
  OpenedKey key(port, rootKey, keyPath, RegistryAccess::Read);
  lastResult = key.Result();
  if (!key.IsOpen()) return fallback;
  std::vector<char> buffer(kValueBufferSize, '\0');
  // 254 characters and their terminator fill the 255 bytes; 255 characters need 256, which gives
  // kErrorMoreData and so the fallback.
  std::uint32_t size = kValueBufferSize;
  lastResult = port.QueryValue(key.Handle(), name, nullptr, buffer.data(), &size);
  if (lastResult != kErrorSuccess) return fallback;
  // The value ends at its first zero byte, or at the size the registry gave.
  const std::size_t length = std::min<std::size_t>(size, buffer.size());
  std::string value(buffer.data(), length);
  return value.substr(0, value.find('\0'));
}

bool RegistryKey::WriteString(const std::string& name, const std::string& value) {
  // Keeps to what ReadString can read back: at most 254 characters, plus the terminator.
  if (value.size() >= kValueBufferSize) return false;
  OpenedKey key(port, rootKey, keyPath, RegistryAccess::Write);
  if (!key.IsOpen()) return false;
  return port.SetValue(key.Handle(), name, kRegSz, value.c_str(),
                       static_cast<std::uint32_t>(value.size() + 1)) == kErrorSuccess;
}

void RegistryKey::Reset() {
  keyPath.clear();
  rootKey = kHkeyCurrentUser;
}
