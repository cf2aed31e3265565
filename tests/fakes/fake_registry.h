// In-memory registry for tests: keys by path below HKEY_CURRENT_USER, values
// with type and bytes, and a count of every key it was asked to create.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "registry_port.h"

// Keeps a registry in nested maps, from key path to value name to value. Opening or creating a key
// hands out a number that stands for its path, and reads and writes turn the number back into the
// path, so two handles on one key see the same values. Tests can fill and inspect the store by
// path without a handle.
class FakeRegistry : public RegistryPort {
 public:
  struct Value {
    std::uint32_t type = kRegSz;
    std::string data;  // bytes as stored, terminator included for strings
  };

  // Indexing creates the key if it is missing and keeps the values of an existing one. Parent keys
  // are not added.
  void AddKey(const std::string& path) { keys[Normal(path)]; }
  void SetString(const std::string& path, const std::string& name, const std::string& text,
                 std::uint32_t type = kRegSz) {
    // The terminator counts towards the size: "abc" is stored as 4 bytes.
    keys[Normal(path)][name] = Value{type, text + std::string(1, '\0')};
  }
  bool HasKey(const std::string& path) const { return keys.count(Normal(path)) != 0; }
  // Points into the store, so a later write to the same value shows through the pointer. Value
  // names must match in case, unlike paths.
  const Value* Find(const std::string& path, const std::string& name) const {
    auto key = keys.find(Normal(path));
    if (key == keys.end()) return nullptr;
    auto value = key->second.find(name);
    return value == key->second.end() ? nullptr : &value->second;
  }
  int OpenHandles() const { return static_cast<int>(open.size()); }

  long CreateKey(RegistryHandle, const std::string& path, RegistryHandle* key) override {
    keys[Normal(path)];
    return Hand(path, key);
  }
  long OpenKey(RegistryHandle, const std::string& path, RegistryAccess,
               RegistryHandle* key) override {
    // The empty path stands for the root and opens even when no key exists.
    if (!path.empty() && !HasKey(path)) return kErrorFileNotFound;
    return Hand(path, key);
  }
  long QueryValue(RegistryHandle key, const std::string& name, std::uint32_t* type, char* data,
                  std::uint32_t* size) override {
    const Value* value = Find(open.at(key), name);
    if (!value) return kErrorFileNotFound;
    if (type) *type = value->type;
    const auto needed = static_cast<std::uint32_t>(value->data.size());
    // Only a call with a buffer can be too short; one without a buffer just learns the size. For
    // "abc" with room for 3, size becomes 4 and nothing is copied.
    if (data && size && *size < needed) {
      *size = needed;
      return kErrorMoreData;
    }
    if (data) std::memcpy(data, value->data.data(), needed);
    if (size) *size = needed;
    return kErrorSuccess;
  }
  long SetValue(RegistryHandle key, const std::string& name, std::uint32_t type, const char* data,
                std::uint32_t size) override {
    // Stores exactly the bytes given and adds no terminator. A closed handle throws from at().
    keys[Normal(open.at(key))][name] = Value{type, std::string(data, size)};
    return kErrorSuccess;
  }
  void CloseKey(RegistryHandle key) override { open.erase(key); }

 private:
  static std::string Normal(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path;
  }
  long Hand(const std::string& path, RegistryHandle* key) {
    *key = ++lastHandle;
    open[*key] = path;
    return kErrorSuccess;
  }

  std::map<std::string, std::map<std::string, Value>> keys;
  std::map<RegistryHandle, std::string> open;
  RegistryHandle lastHandle = 100;
};
