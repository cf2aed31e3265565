// Tests of the capture host's registration with real files in a temporary
// folder and a fake registry: what is written, that a second start writes
// nothing, and that a failed step leaves the old state and a line saying so.
#include "host_registration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "failing_file_save.h"
#include "fake_registry.h"
#include "temp_folder.h"
#include "utf8.h"

namespace {

// Chrome and Edge are pointed at the same manifest file, Firefox at its own, so three keys go with
// two files.
const char kChromeKey[] = "Software\\Google\\Chrome\\NativeMessagingHosts\\com.vellumo.capture";
const char kEdgeKey[] = "Software\\Microsoft\\Edge\\NativeMessagingHosts\\com.vellumo.capture";
const char kFirefoxKey[] = "Software\\Mozilla\\NativeMessagingHosts\\com.vellumo.capture";

// A registry that counts the values it was asked to set.
class CountingRegistry : public FakeRegistry {
 public:
  // Counts before passing the call on, so a test can tell a value left alone from one rewritten
  // with the same data.
  long SetValue(RegistryHandle key, const std::string& name, std::uint32_t type, const char* data,
                std::uint32_t size) override {
    ++sets;
    return FakeRegistry::SetValue(key, name, type, data, size);
  }
  int sets = 0;
};

// The empty name stands for the key's default value. A value of another type reads as "(none)"
// even if its text is right, so the type is checked along with the data.
std::string DefaultValue(const FakeRegistry& registry, const std::string& key) {
  const FakeRegistry::Value* value = registry.Find(key, "");
  return value && value->type == kRegSz ? value->data : "(none)";
}

// String data is stored with its terminating zero, so an expected path needs one too before it is
// compared.
std::string Terminated(const std::string& text) { return text + std::string(1, '\0'); }

class HostRegistrationTest : public ::testing::Test {
 protected:
  // The ANSI (GB18030) path of a user folder with a Chinese name.
  HostRegistrationPlaces Places() const { return {folder.Path(), "C:\\程序\\Vellumo A\\VellumoCaptureHost.exe"}; }
  std::string ChromiumFile() const { return folder.Path() + "\\com.vellumo.capture.json"; }
  std::string FirefoxFile() const { return folder.Path() + "\\com.vellumo.capture.firefox.json"; }

  TempFolder folder;
  CountingRegistry registry;
};

TEST(HostManifestText, EachFamilyNamesTheExtensionItsOwnWayAndThePathIsEscaped) {
  const std::string path = Utf8(u8"C:\\程序\\VellumoCaptureHost.exe");
  EXPECT_EQ(HostManifestText(HostManifestKind::Chromium, path),
            Utf8(u8"{\n"
                 u8"  \"name\": \"com.vellumo.capture\",\n"
                 u8"  \"description\": \"Vellumo page capture: hands pages to the service manager\",\n"
                 u8"  \"path\": \"C:\\\\程序\\\\VellumoCaptureHost.exe\",\n"
                 u8"  \"type\": \"stdio\",\n"
                 u8"  \"allowed_origins\": [\"chrome-extension://cfhodjmgheecjeeocbjnbjlfiegdamdb/\"]\n"
                 u8"}\n"));
  const std::string firefox = HostManifestText(HostManifestKind::Firefox, "D:\\a\"b\tc.exe");
  EXPECT_NE(firefox.find("  \"path\": \"D:\\\\a\\\"b\\u0009c.exe\",\n"), std::string::npos) << firefox;
  EXPECT_NE(firefox.find("  \"allowed_extensions\": [\"vellumo-toolbar@vellumo.com\"]\n}\n"), std::string::npos);
  EXPECT_EQ(firefox.find("allowed_origins"), std::string::npos);
}

TEST_F(HostRegistrationTest, WritesBothManifestsInUtf8AndPointsTheThreeBrowsersAtThem) {
  // The returned list holds one line for each failure, so an empty list means that the
  // registration succeeded.
  EXPECT_TRUE(RegisterCaptureHost(Places(), registry, PlatformFileSave()).empty());

  // The host path is given in the ANSI encoding but must stand in the manifests as UTF-8, as JSON
  // requires. The keys below hold the manifest paths just as they were given.
  const std::string hostUtf8 = Utf8(u8"C:\\程序\\Vellumo A\\VellumoCaptureHost.exe");
  EXPECT_EQ(folder.Read("com.vellumo.capture.json"), HostManifestText(HostManifestKind::Chromium, hostUtf8));
  EXPECT_EQ(folder.Read("com.vellumo.capture.firefox.json"), HostManifestText(HostManifestKind::Firefox, hostUtf8));
  EXPECT_EQ(DefaultValue(registry, kChromeKey), Terminated(ChromiumFile()));
  EXPECT_EQ(DefaultValue(registry, kEdgeKey), Terminated(ChromiumFile()));
  EXPECT_EQ(DefaultValue(registry, kFirefoxKey), Terminated(FirefoxFile()));
  EXPECT_EQ(registry.OpenHandles(), 0);
  // Nothing but the two manifests: no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST_F(HostRegistrationTest, ASecondStartWritesNothingAndAMovedHostIsRegisteredAnew) {
  ASSERT_TRUE(RegisterCaptureHost(Places(), registry, PlatformFileSave()).empty());
  // Without a step to fail at, this saves for real and notes each call, as the changed manifest at
  // the end of the test shows.
  FailingFileSave files;
  // Drops the values set by the first registration, so that the count covers the second start
  // alone.
  registry.sets = 0;
  EXPECT_TRUE(RegisterCaptureHost(Places(), registry, files).empty());
  EXPECT_TRUE(files.calls.empty());
  EXPECT_EQ(registry.sets, 0);

  // A key that another program set to something else, and a host that moved.
  registry.SetString(kEdgeKey, "", "C:\\elsewhere.json", kRegExpandSz);
  HostRegistrationPlaces moved = Places();
  moved.hostProgram = "D:\\Vellumo\\VellumoCaptureHost.exe";
  EXPECT_TRUE(RegisterCaptureHost(moved, registry, files).empty());
  // Both manifests contain the host path, so the move rewrites both, each through create, flush
  // and replace.
  EXPECT_EQ(files.calls, (std::vector<std::string>{"create", "flush", "replace existing", "create", "flush",
                                                   "replace existing"}));
  // The keys hold manifest paths, which the move does not change. Chrome and Firefox therefore
  // still match, and the Edge key set to something else above is the one value written.
  EXPECT_EQ(registry.sets, 1);
  EXPECT_EQ(DefaultValue(registry, kEdgeKey), Terminated(ChromiumFile()));
  EXPECT_EQ(folder.Read("com.vellumo.capture.json"),
            HostManifestText(HostManifestKind::Chromium, "D:\\Vellumo\\VellumoCaptureHost.exe"));
}

TEST_F(HostRegistrationTest, AFailedWriteKeepsTheOldManifestAndStillSetsTheKeys) {
  folder.Write("com.vellumo.capture.json", "old");
  // Whichever step fails, the new text must not reach the manifest's own name: the old Chromium
  // file keeps its content, the Firefox file does not appear, and the temporary files are gone.
  for (const auto step : {FailingFileSave::Step::Create, FailingFileSave::Step::Flush, FailingFileSave::Step::Replace}) {
    FailingFileSave files(step);
    const std::vector<std::string> failures = RegisterCaptureHost(Places(), registry, files);
    // The failure of the first manifest does not stop the second, so each has its own line,
    // Chromium first.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], "capture host registration: cannot write " + ChromiumFile());
    EXPECT_EQ(failures[1], "capture host registration: cannot write " + FirefoxFile());
    EXPECT_EQ(folder.Read("com.vellumo.capture.json"), "old");
    EXPECT_FALSE(std::filesystem::exists(FirefoxFile()));
    for (const std::string& temporary : files.temporaries) EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(DefaultValue(registry, kFirefoxKey), Terminated(FirefoxFile()));
  }
}

TEST_F(HostRegistrationTest, WithoutAFolderNothingIsWritten) {
  HostRegistrationPlaces places = Places();
  places.manifestFolder.clear();
  // An empty manifest folder ends the registration with this single line, before a key is created.
  EXPECT_EQ(RegisterCaptureHost(places, registry, PlatformFileSave()),
            (std::vector<std::string>{"capture host registration: no folder for the host manifests"}));
  EXPECT_FALSE(registry.HasKey(kChromeKey));
}

}  // namespace
