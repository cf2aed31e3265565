// Registration of the page-capture host: manifest texts, files and keys.
#include "host_registration.h"

#include <cstdio>
#include <memory>

#include "code_pages.h"
#include "file_replacement.h"

namespace {

// Builds the two JSON manifests, puts them into the manifest folder and points the three browsers'
// per-user keys at them. Each file and value is first compared with the wanted bytes and written
// only when it differs. A failed step adds a line to the result and the remaining steps still run.
// The program path is converted from ANSI to UTF-8 for the manifest text, while file paths and
// registry values stay in ANSI.
struct BrowserKey {
  const char* path;
  HostManifestKind kind;
};

// Each path ends in a backslash because the host name is appended directly. Chrome and Edge share
// the Chromium manifest, so three keys lead to two files.
constexpr BrowserKey kBrowserKeys[] = {
    {"Software\\Google\\Chrome\\NativeMessagingHosts\\", HostManifestKind::Chromium},
    {"Software\\Microsoft\\Edge\\NativeMessagingHosts\\", HostManifestKind::Chromium},
    {"Software\\Mozilla\\NativeMessagingHosts\\", HostManifestKind::Firefox},
};

// Both manifests lie in the same folder, so their names must differ: com.vellumo.capture.json and
// com.vellumo.capture.firefox.json.
std::string ManifestFileName(HostManifestKind kind) {
  return std::string(kCaptureHostName) + (kind == HostManifestKind::Firefox ? ".firefox.json" : ".json");
}

// A JSON string literal of UTF-8 text: quotes, backslashes (every Windows
// path has them) and control characters escaped; other bytes pass unchanged.
std::string JsonString(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test below
    // 0x20; the unsigned value keeps them out of the escapes.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      quoted += "\\u00";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string AnsiToUtf8(const std::string& text) { return FromUtf16(ToUtf16(text, CodePage::Ansi), CodePage::Utf8); }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// True when the file holds exactly `bytes`.
bool FileHolds(const std::string& path, const std::string& bytes) {
  File file(OpenFile(path, "rb"));
  if (!file) return false;
  // One byte more than expected is enough to tell a longer file.
  std::string found(bytes.size() + 1, '\0');
  found.resize(std::fread(found.data(), 1, found.size(), file.get()));
  return found == bytes;
}

// Puts `bytes` in the place of the file at `path`, whole or not at all.
bool ReplaceFile(const std::string& path, const std::string& bytes, FileSavePort& files) {
  const bool existing = FileStatusExists(path);
  std::string temporary;
  std::FILE* file = files.CreateFileBeside(path, temporary);
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && files.FlushToDisk(file);
  // Closed even after a failed write, and before the file is moved or removed. A close can still
  // report a write error, so its result counts too.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    files.RemoveFile(temporary);
    return false;
  }
  // The replace of an existing file disposes of the temporary file itself.
  if (existing) return ReplaceExistingFile(files, temporary, path);
  if (files.ReplaceFileWith(temporary, path)) return true;
  files.RemoveFile(temporary);
  return false;
}

// Sets the key's default value to `text` (REG_SZ) unless it holds it already.
bool PointKeyAt(RegistryPort& registry, const std::string& path, const std::string& text) {
  RegistryHandle key = 0;
  if (registry.CreateKey(kHkeyCurrentUser, path, &key) != kErrorSuccess) return false;
  // The size of REG_SZ data includes the terminating zero, so it is part of both the comparison
  // and the write.
  const std::string wanted = text + std::string(1, '\0');
  // One spare byte lets a slightly longer value be read and seen to differ; a still longer one
  // does not fit and fails the query, which also leads to a write.
  std::string found(wanted.size() + 1, '\0');
  std::uint32_t type = 0;
  auto size = static_cast<std::uint32_t>(found.size());
  const long queried = registry.QueryValue(key, "", &type, found.data(), &size);
  bool ok = true;
  if (queried != kErrorSuccess || type != kRegSz || found.substr(0, size) != wanted)
    ok = registry.SetValue(key, "", kRegSz, wanted.data(), static_cast<std::uint32_t>(wanted.size())) ==
         kErrorSuccess;
  registry.CloseKey(key);
  return ok;
}

}  // namespace

// The same arguments give the same bytes, which lets the caller compare the result with the file
// on disk. Any change to the layout here makes existing manifests be rewritten at the next
// registration.
std::string HostManifestText(HostManifestKind kind, const std::string& hostProgram) {
  std::string text = "{\n";
  text += "  \"name\": " + JsonString(kCaptureHostName) + ",\n";
  text += "  \"description\": \"Vellumo page capture: hands pages to the service manager\",\n";
  text += "  \"path\": " + JsonString(hostProgram) + ",\n";
  text += "  \"type\": \"stdio\",\n";
  if (kind == HostManifestKind::Firefox)
    text += "  \"allowed_extensions\": [" + JsonString(kExtensionGeckoId) + "]\n";
  else
    text += "  \"allowed_origins\": [" + JsonString(std::string("chrome-extension://") + kExtensionId + "/") + "]\n";
  return text + "}\n";
}

std::vector<std::string> RegisterCaptureHost(const HostRegistrationPlaces& places, RegistryPort& registry,
                                             FileSavePort& files) {
  // With an empty folder the paths below would start with a backslash and point at the root of the
  // current drive, so nothing is written at all.
  if (places.manifestFolder.empty() || places.hostProgram.empty())
    return {"capture host registration: no folder for the host manifests"};
  std::vector<std::string> failures;
  const std::string hostProgram = AnsiToUtf8(places.hostProgram);
  for (const HostManifestKind kind : {HostManifestKind::Chromium, HostManifestKind::Firefox}) {
    const std::string path = places.manifestFolder + "\\" + ManifestFileName(kind);
    const std::string text = HostManifestText(kind, hostProgram);
    if (!FileHolds(path, text) && !ReplaceFile(path, text, files))
      failures.push_back("capture host registration: cannot write " + path);
  }
  for (const BrowserKey& browser : kBrowserKeys) {
    const std::string key = browser.path + std::string(kCaptureHostName);
    // The path is put together exactly as for the file above; the two must stay alike, or the key
    // would point at a file that was not written.
    if (!PointKeyAt(registry, key, places.manifestFolder + "\\" + ManifestFileName(browser.kind)))
      failures.push_back("capture host registration: cannot set HKCU\\" + key);
  }
  return failures;
}
