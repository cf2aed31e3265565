// The proxy save through an elevated copy of the tool.
#include "elevated_save.h"

#include <string_view>

#include "code_pages.h"
#include "proxy_save_request.h"
#include "proxy_settings.h"
#include "windows_path.h"

namespace {

constexpr std::string_view kRequestNamePrefix = "Local\\VellumoProxySave-";
// Two digits for each of the 16 random bytes.
constexpr std::size_t kRequestNameDigits = 32;

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The length is compared first, so the loop checks exactly 32 characters. Upper-case digits are
// refused, as SaveRequestName never writes them.
bool IsSaveRequestName(const std::string& name) {
  if (name.size() != kRequestNamePrefix.size() + kRequestNameDigits || name.compare(0, kRequestNamePrefix.size(), kRequestNamePrefix) != 0)
    return false;
  for (std::size_t i = kRequestNamePrefix.size(); i < name.size(); ++i)
    if (!IsLowerHex(name[i])) return false;
  return true;
}

// Paths of the ANSI code page compared as the file system compares them;
// through UTF-8, so that no byte of a double-byte character counts as "\".
bool SameAnsiPath(const std::string& first, const std::string& second) {
  return SameWindowsPath(FromUtf16(ToUtf16(first, CodePage::Ansi), CodePage::Utf8),
                         FromUtf16(ToUtf16(second, CodePage::Ansi), CodePage::Utf8));
}

}  // namespace

std::string SaveRequestName(const std::array<unsigned char, 16>& random) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name(kRequestNamePrefix);
  for (const unsigned char byte : random) {
    // The high half comes first: 0xA7 becomes "a7".
    name.push_back(kDigits[byte >> 4]);
    name.push_back(kDigits[byte & 0x0F]);
  }
  return name;
}

bool IsElevatedSaveCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == kElevatedSaveSwitch;
}

// The plain save is tried first, so a user with write access never sees a prompt. The path goes
// along in the request for the copy to compare with its own.
bool SaveProxySettingsAsUser(const ProductSettings& settings, const ProxyFields& fields, ElevatedSavePort& elevation) {
  if (SaveProxySettings(settings, fields)) return true;
  const std::string path = settings.SystemConfigPath();
  if (!elevation.SaveNeedsElevation(path)) return false;
  const auto exitCode = elevation.RunElevatedSave(EncodeProxySaveRequest(path, fields));
  // No exit code, when the copy did not run, counts as a failure just like any code other than
  // done.
  return exitCode && *exitCode == kElevatedSaveDone;
}

unsigned long RunElevatedSaveCommand(const std::vector<std::string>& arguments, const std::string& ownFolder,
                                     SaveRequestPort& requests, FileSavePort& fileSave) {
  // Each stage must pass before the next one starts, and each has its own exit code; the file is
  // touched only in the last statement.
  if (arguments.size() != 2 || arguments[0] != kElevatedSaveSwitch || !IsSaveRequestName(arguments[1]))
    return kElevatedSaveCommandRefused;
  const auto bytes = requests.ReadSaveRequest(arguments[1], kMaxSaveRequestSize);
  if (!bytes) return kElevatedSaveRequestRefused;
  const auto request = DecodeProxySaveRequest(*bytes);
  if (!request) return kElevatedSaveRequestRefused;
  // The target is built from the copy's own folder. The path in the request is compared with it
  // but never written to.
  const std::string target = SystemConfigPathIn(ownFolder, ToolConstants());
  const bool sameFile = request->resolvedPath == target || SameAnsiPath(request->resolvedPath, target);
  // An empty folder is refused even when the paths agree, because the target would then not lie in
  // any known installation.
  if (ownFolder.empty() || !sameFile) return kElevatedSaveTargetRefused;
  return WriteSettingsFileEntries(target, ProxySettingEntries(request->fields), fileSave) ? kElevatedSaveDone
                                                                                          : kElevatedSaveFailed;
}
