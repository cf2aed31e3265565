// Product settings accessors over the registry port and the settings files.
#include "product_settings.h"

#include "file_system.h"
#include "ini_file.h"
#include "registry_key.h"

namespace {

// Reads and writes settings kept in two places: registry values under the program's product key,
// and entries of one section in files below the install folder. The file paths are built from
// GetInstallFolder, which itself reads the registry, so a file lookup also depends on the Path
// value there. Changes to system.config go through WriteSettingsFileEntries, which loads the whole
// file, assigns the entries and saves once, so settings that are not named survive.
constexpr const char* kSection = "vellumo";
constexpr const char* kClassesFolder = "\\webapps\\vellumo\\WEB-INF\\classes";

// The fallback comes back when the key does not open; ReadString also returns it for a missing
// value, a non-text type or text over 254 characters.
std::string ReadRegistryString(RegistryPort& port, const std::string& keyPath,
                               const std::string& name, const std::string& fallback) {
  RegistryKey key(port);
  std::string value = fallback;
  if (key.Open(keyPath, false)) value = key.ReadString(name, fallback);
  key.Reset();
  return value;
}

std::string LookupFile(const std::string& path, const std::string& name) {
  CIniFile store(path);
  store.Load();
  return store.Lookup(kSection, name);
}

}  // namespace

ProductConstants ServiceManagerConstants() {
  return {"SOFTWARE\\VellumoAppStore", "\\apache-tomcat-7.0.32", ""};
}

ProductConstants ToolConstants() { return {"SOFTWARE\\Vellumo", "\\apache-tomcat-6.0.16", "0"}; }

// For C:\V and the service manager's constants this gives
// C:\V\apache-tomcat-7.0.32\webapps\vellumo\WEB-INF\classes\system.config.
std::string SystemConfigPathIn(const std::string& installFolder, const ProductConstants& constants) {
  return installFolder + constants.tomcatFolder + kClassesFolder + "\\system.config";
}

bool WriteSettingsFileEntries(const std::string& path,
                              const std::vector<std::pair<std::string, std::string>>& entries,
                              FileSavePort& fileSave) {
  // A missing file is no error: Load fails, but FileStatusExists is false too, so the entries are
  // assigned and saved.
  CIniFile store(path);
  // A file that exists but could not be read, or was read only up to an
  // over-long line, must not be replaced by a store missing its other settings.
  if (!store.Load() && FileStatusExists(path)) return false;
  if (store.StoppedAtLongLine()) return false;
  for (const auto& [key, value] : entries) store.Assign(kSection, key, value, true);
  return store.Save(fileSave);
}

std::string ProductSettings::GetAppSetting(const std::string& name) const {
  return ReadRegistryString(registry, constants.productRegistryKey, name, "");
}

std::string ProductSettings::GetAppSettingOrZero(const std::string& suffix,
                                                 const std::string& name) const {
  return ReadRegistryString(registry, constants.productRegistryKey + suffix, name, "0");
}

// Writes nothing when the product key does not open or the value is longer than 254 characters,
// and the caller is not told.
void ProductSettings::SetAppSetting(const std::string& name, const std::string& value) const {
  RegistryKey key(registry);
  if (key.Open(constants.productRegistryKey, false)) key.WriteString(name, value);
  key.Reset();
}

std::string ProductSettings::GetTipSetting() const { return GetAppSettingOrZero("", "tip"); }

void ProductSettings::SetSaveAutomatically(const std::string& value) const {
  SetAppSetting("autoflag", value);
}

std::string ProductSettings::GetInstallFolder() const {
  // The constant only selects the accessor. With no Path value the service manager gets an empty
  // string and the tools get "0", so a tool's webpage.config path becomes 0\webpage.config.
  if (constants.installFolderFallback.empty()) return GetAppSetting("Path");
  return GetAppSettingOrZero("", "Path");
}

std::string ProductSettings::WebpageConfigPath() const {
  return GetInstallFolder() + "\\webpage.config";
}

std::string ProductSettings::SystemConfigPath() const {
  return SystemConfigPathIn(GetInstallFolder(), constants);
}

std::string ProductSettings::ServiceConfigPath() const {
  return GetInstallFolder() + constants.tomcatFolder + kClassesFolder + "\\service.config";
}

std::string ProductSettings::ReadWebpageConfig(const std::string& key) const {
  return LookupFile(WebpageConfigPath(), key);
}

std::string ProductSettings::ReadSystemConfig(const std::string& key) const {
  return LookupFile(SystemConfigPath(), key);
}

bool ProductSettings::WriteSystemConfig(const std::string& key, const std::string& value) const {
  return WriteSystemConfig({{key, value}});
}

bool ProductSettings::WriteSystemConfig(
    const std::vector<std::pair<std::string, std::string>>& entries) const {
  return WriteSettingsFileEntries(SystemConfigPath(), entries, fileSave);
}

std::string ProductSettings::ReadServiceList() const {
  CIniFile store;
  store.SetFilePath(ServiceConfigPath());
  return store.LoadServiceList();
}
