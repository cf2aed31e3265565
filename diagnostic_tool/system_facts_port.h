// System facts port: what the diagnostic report tells of the machine beyond
// the service and the port: the time, the Windows version, the product's
// registry values and the programs' file versions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WindowsVersion {
  bool known = false;  // the version numbers could be read
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  bool is64Bit = false;  // the system's own processor architecture, not the program's
};

// One registry value shown as text: strings as they are, numbers in decimal,
// other types by their type and size.
struct RegistryValueText {
  std::string name;
  std::string text;
  bool operator==(const RegistryValueText&) const = default;
};

class SystemFactsPort {
 public:
  virtual ~SystemFactsPort() = default;
  // The local time as "yyyy-mm-dd hh:mm:ss".
  virtual std::string LocalTime() = 0;
  virtual WindowsVersion QueryWindowsVersion() = 0;
  // The values of HKEY_CURRENT_USER\<keyPath> in the registry's order; false
  // (with `values` untouched) when the key cannot be opened for reading.
  virtual bool ReadRegistryValues(const std::string& keyPath,
                                  std::vector<RegistryValueText>& values) = 0;
  // The file version of a program ("1.0.0.3"); empty when the file has no
  // version resource or cannot be read.
  virtual std::string FileVersion(const std::string& path) = 0;
};
