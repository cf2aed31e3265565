// RegistryKey: remembers a sub-key path and opens it afresh for each call.
#pragma once

#include <cstdint>
#include <string>

#include "registry_port.h"

class RegistryKey {
 public:
  // Values of this many bytes or more (terminator included) do not fit.
  static constexpr std::uint32_t kValueBufferSize = 255;

  explicit RegistryKey(RegistryPort& port) : port(port) {}

  // Remembers `path` when it can be opened (or created, with `create`).
  // An empty path always succeeds. On failure keyPath is unchanged.
  bool Open(const std::string& path, bool create);
  // The value's registry type, or 0 when the key or value is missing.
  std::uint32_t ValueType(const std::string& name);
  // A REG_SZ or REG_EXPAND_SZ value of at most 254 characters, unexpanded;
  // the fallback in every other case.
  std::string ReadString(const std::string& name, const std::string& fallback);
  // Stores a REG_SZ of at most 254 characters; false and nothing written otherwise.
  bool WriteString(const std::string& name, const std::string& value);
  void Reset();

  long LastResult() const { return lastResult; }
  const std::string& KeyPath() const { return keyPath; }

 private:
  // Opens keyPath below rootKey, closing it when the holder goes.
  class OpenedKey;

  RegistryPort& port;
  long lastResult = kErrorSuccess;
  RegistryHandle rootKey = kHkeyCurrentUser;
  std::string keyPath;
};
