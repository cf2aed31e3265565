// Registry port on Windows: the RegXxxA calls on the real registry.
#pragma once

#include "../registry_port.h"

// Passes each request to the real registry and hands back the system's own error code, keeping no
// state of its own, so a key from CreateKey or OpenKey stays open until the caller gives it to
// CloseKey.
class Win32Registry final : public RegistryPort {
 public:
  long CreateKey(RegistryHandle root, const std::string& path, RegistryHandle* key) override;
  long OpenKey(RegistryHandle root, const std::string& path, RegistryAccess access,
               RegistryHandle* key) override;
  long QueryValue(RegistryHandle key, const std::string& name, std::uint32_t* type, char* data,
                  std::uint32_t* size) override;
  long SetValue(RegistryHandle key, const std::string& name, std::uint32_t type, const char* data,
                std::uint32_t size) override;
  void CloseKey(RegistryHandle key) override;
};
