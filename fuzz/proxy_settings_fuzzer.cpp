// Fuzz target of the proxy keys of system.config: after a save that reports
// success the thirteen fields read back as saved (trimmed, as the store reads
// every value) and every other setting of the file is kept; a save that fails
// leaves the file as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fake_registry.h"
#include "fuzz_check.h"
#include "ini_file.h"
#include "proxy_settings.h"

namespace {

const std::string kConfig = "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";

// The pointers lead into the caller's struct, so they hold only while it lives, and writing
// through them fills it. The order is fixed: entry i of two lists is the same field, which the
// comparison after loading relies on.
std::vector<std::string*> Texts(ProxyFields& fields) {
  return {&fields.m_strHttpHost,      &fields.m_strHttpPort,   &fields.m_strHttpUser,
          &fields.m_strHttpPassword,  &fields.m_strHttpsHost,  &fields.m_strHttpsPort,
          &fields.m_strHttpsUser,     &fields.m_strHttpsPassword, &fields.m_strSocksHost,
          &fields.m_strSocksPort,     &fields.m_strSocksUser,  &fields.m_strSocksPassword};
}

// These names are left out of the before and after comparison; a key missing here would make a
// save that changes it look like damage to another setting.
const std::vector<std::string> kProxyKeys = {
    "enableProxy",         "http.proxyHost",      "http.proxyPort",     "http.proxyUsername",
    "http.proxyPassword",  "https.proxyHost",     "https.proxyPort",    "https.proxyUsername",
    "https.proxyPassword", "socksProxyHost",      "socksProxyPort",     "socksProxyUsername",
    "socksProxyPassword"};

// For " 80\t" first is 1 and the last kept position is 2, so substr(1, 2) gives "80". Text of
// white space alone returns early, as there is no position to count from.
std::string Trim(const std::string& text) {
  const char* space = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// A key with a proxy name in another section is not a proxy key, so the save has to leave it
// alone.
bool IsProxyKey(const std::string& section, const std::string& name) {
  if (section != "vellumo") return false;
  for (const std::string& key : kProxyKeys)
    if (key == name) return true;
  return false;
}

// Every entry of the file apart from the proxy keys, as section, name, value.
std::vector<std::string> OtherSettings(const std::string& path) {
  // Entries are listed in the store's order, repeats included, so comparing two lists also notices
  // a setting that was moved, doubled or dropped.
  CIniFile store(path);
  store.Load();
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < store.KeyList().size(); ++i)
    for (std::size_t j = 0; j < store.KeyList()[i].valueNames.size(); ++j)
      if (!IsProxyKey(store.KeyNames()[i], store.KeyList()[i].valueNames[j]))
        entries.push_back(store.KeyNames()[i] + '\n' + store.KeyList()[i].valueNames[j] + '\n' +
                          store.KeyList()[i].valueTexts[j]);
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  ProxyFields fields;
  fields.m_bUseProxy = provider.ConsumeBool();
  for (std::string* text : Texts(fields)) *text = provider.ConsumeRandomLengthString(2100);
  const bool fileExists = provider.ConsumeBool();
  // Taken last, because it uses up whatever input the earlier choices left.
  const std::string content = provider.ConsumeRemainingBytesAsString();

  const TempFolder& folder = ScratchFolder();
  const std::string path = folder.File(kConfig);
  // Clears what an earlier input may have left at this path; otherwise the case without a file
  // could start with one.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  if (fileExists) folder.Write(kConfig, content);
  const std::vector<std::string> before = OtherSettings(path);
  const std::string bytesBefore = fileExists ? folder.Read(kConfig) : std::string();

  FakeRegistry registry;
  // Points the product at the scratch folder, so that the save and the checks below work on the
  // same file.
  registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
  const ProductSettings settings(registry, ToolConstants());
  if (!SaveProxySettings(settings, fields)) {
    // A failed save may neither create the file nor remove it; the bytes are compared only when
    // there was a file to read.
    FUZZ_CHECK(std::filesystem::exists(path) == fileExists);
    FUZZ_CHECK(!fileExists || folder.Read(kConfig) == bytesBefore);
    return 0;
  }

  ProxyFields loaded;
  LoadProxySettings(settings, loaded);
  FUZZ_CHECK(loaded.m_bUseProxy == fields.m_bUseProxy);
  const std::vector<std::string*> saved = Texts(fields);
  const std::vector<std::string*> read = Texts(loaded);
  for (std::size_t i = 0; i < saved.size(); ++i) FUZZ_CHECK(*read[i] == Trim(*saved[i]));
  FUZZ_CHECK(OtherSettings(path) == before);
  return 0;
}
