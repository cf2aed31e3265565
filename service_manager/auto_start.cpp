// The Run value of start at logon.
#include "auto_start.h"

#include "registry_key.h"

std::string AutoStartCommand(const std::string& installFolder) {
  const std::string program = installFolder + "\\VellumoAppServiceSetup.exe";
  // A folder "C:\My Tools" gives a quoted command, while "C:\Tools" gives a bare one.
  if (program.find_first_of(" \t") == std::string::npos) return program;
  return "\"" + program + "\"";
}

void SetAutoStart(const ProductSettings& settings, bool on) {
  // Empty data is the mark for "off" that IsAutoStartSet tests for, so the two functions must
  // change together. The installation folder is looked up only when turning on.
  const std::string data = on ? AutoStartCommand(settings.GetAppSetting("Path")) : std::string();
  RegistryKey key(settings.Registry());
  if (key.Open(kRunKeyPath, false)) key.WriteString(kRunValueName, data);
  key.Reset();
}

bool IsAutoStartSet(const ProductSettings& settings) {
  RegistryKey key(settings.Registry());
  if (!key.Open(kRunKeyPath, false)) return false;
  const bool set = !key.ReadString(kRunValueName, "").empty();
  key.Reset();
  return set;
}
