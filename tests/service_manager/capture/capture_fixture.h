// What the capture tests share: an installation in a temporary folder with
// webpage.config (path1) and the product key, and a fake WinInet.
#pragma once

#include <mutex>
#include <string>

#include "fake_internet.h"
#include "fake_registry.h"
#include "product_settings.h"
#include "temp_folder.h"

inline constexpr char kProductKey[] = "SOFTWARE\\VellumoAppStore";

// The fake registry for callers on several threads (the window thread and
// the submission worker), as the system's registry may be called.
class SharedRegistry : public RegistryPort {
 public:
  explicit SharedRegistry(FakeRegistry& registry) : registry(registry) {}
  long CreateKey(RegistryHandle root, const std::string& path, RegistryHandle* key) override {
    std::lock_guard<std::mutex> lock(mutex);
    return registry.CreateKey(root, path, key);
  }
  long OpenKey(RegistryHandle root, const std::string& path, RegistryAccess access,
               RegistryHandle* key) override {
    std::lock_guard<std::mutex> lock(mutex);
    return registry.OpenKey(root, path, access, key);
  }
  long QueryValue(RegistryHandle key, const std::string& name, std::uint32_t* type, char* data,
                  std::uint32_t* size) override {
    std::lock_guard<std::mutex> lock(mutex);
    return registry.QueryValue(key, name, type, data, size);
  }
  long SetValue(RegistryHandle key, const std::string& name, std::uint32_t type, const char* data,
                std::uint32_t size) override {
    std::lock_guard<std::mutex> lock(mutex);
    return registry.SetValue(key, name, type, data, size);
  }
  void CloseKey(RegistryHandle key) override {
    std::lock_guard<std::mutex> lock(mutex);
    registry.CloseKey(key);
  }

 private:
  FakeRegistry& registry;
  std::mutex mutex;
};

class CaptureInstallation {
 public:
  explicit CaptureInstallation(const std::string& path1 = "127.0.0.1:8087") {
    registry.SetString(kProductKey, "Path", folder.Path());
    folder.Write("webpage.config", "[vellumo]\r\npath1=" + path1 + "\r\n");
  }
  void SetAppSetting(const std::string& name, const std::string& value) {
    registry.SetString(kProductKey, name, value);
  }

  TempFolder folder;
  FakeRegistry registry;
  SharedRegistry sharedRegistry{registry};
  FakeInternet internet;
  ProductSettings settings{sharedRegistry, ServiceManagerConstants()};
};
