// Product settings: the registry values of the product key and single keys of
// the web application's settings files, read afresh at every call.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "file_system.h"
#include "registry_port.h"

// Per-program constants: the service manager and the two tools use different ones.
struct ProductConstants {
  std::string productRegistryKey;
  std::string tomcatFolder;
  std::string installFolderFallback;  // "" (read with GetAppSetting) or "0" (GetAppSettingOrZero)
};

ProductConstants ServiceManagerConstants();
ProductConstants ToolConstants();

// system.config of the installation in `installFolder`.
std::string SystemConfigPathIn(const std::string& installFolder, const ProductConstants& constants);

// Stores keys of section "vellumo" of the settings file at `path`, in order,
// in one load and one save: the file then holds all of the new values or
// none of them. False, with the file untouched, when the file exists but
// cannot be read or holds a line too long to keep (its other settings would
// be lost), or when it cannot be written.
bool WriteSettingsFileEntries(const std::string& path,
                              const std::vector<std::pair<std::string, std::string>>& entries,
                              FileSavePort& fileSave);

class ProductSettings {
 public:
  ProductSettings(RegistryPort& registry, ProductConstants constants,
                  FileSavePort& fileSave = PlatformFileSave())
      : registry(registry), constants(std::move(constants)), fileSave(fileSave) {}

  // Registry values of the product key; the key is never created.
  std::string GetAppSetting(const std::string& name) const;
  std::string GetAppSettingOrZero(const std::string& suffix, const std::string& name) const;
  void SetAppSetting(const std::string& name, const std::string& value) const;
  std::string GetTipSetting() const;
  void SetSaveAutomatically(const std::string& value) const;
  std::string GetInstallFolder() const;

  // Key of section "vellumo" of the settings files; empty when anything is missing.
  std::string ReadWebpageConfig(const std::string& key) const;
  std::string ReadSystemConfig(const std::string& key) const;
  // Stores one key of section "vellumo" of system.config and rewrites the file.
  // False, with the file untouched, when the file exists but cannot be read or
  // holds a line too long to keep (its other settings would be lost), or when
  // it cannot be written.
  bool WriteSystemConfig(const std::string& key, const std::string& value) const;
  // The same for several keys, in order, in one load and one save: the file
  // then holds all of the new values or none of them.
  bool WriteSystemConfig(const std::vector<std::pair<std::string, std::string>>& entries) const;
  std::string ReadServiceList() const;

  std::string WebpageConfigPath() const;
  std::string SystemConfigPath() const;
  std::string ServiceConfigPath() const;

  RegistryPort& Registry() const { return registry; }
  const ProductConstants& Constants() const { return constants; }

 private:
  RegistryPort& registry;
  ProductConstants constants;
  FileSavePort& fileSave;
};
