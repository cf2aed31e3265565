// System facts on Windows: GetLocalTime, RtlGetVersion with GetNativeSystemInfo,
// RegEnumValueA and the programs' version resources.
#pragma once

#include "system_facts_port.h"

class Win32SystemFacts final : public SystemFactsPort {
 public:
  std::string LocalTime() override;
  WindowsVersion QueryWindowsVersion() override;
  bool ReadRegistryValues(const std::string& keyPath, std::vector<RegistryValueText>& values) override;
  std::string FileVersion(const std::string& path) override;
};
