// What the capture tests share: an installation in a temporary folder with
// webpage.config (path1) and the product key, and a fake WinInet.
#pragma once

#include <string>

#include "fake_internet.h"
#include "fake_registry.h"
#include "product_settings.h"
#include "temp_folder.h"

inline constexpr char kProductKey[] = "SOFTWARE\\VellumoAppStore";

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
  FakeInternet internet;
  ProductSettings settings{registry, ServiceManagerConstants()};
};
