// Tests of loading and saving the proxy keys: fake registry, real files.
#include "proxy_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "failing_file_save.h"
#include "fake_registry.h"
#include "temp_folder.h"

namespace {

// Relative to the temporary folder, which the registry names as the installation.
const std::string kConfig = "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";

// All twelve texts differ, so a value saved or loaded under the wrong key shows up; the digit
// tells the protocol.
ProxyFields SampleFields() {
  ProxyFields fields;
  fields.m_bUseProxy = 1;
  fields.m_strHttpHost = "h1";
  fields.m_strHttpPort = "81";
  fields.m_strHttpUser = "u1";
  fields.m_strHttpPassword = "p1";
  fields.m_strHttpsHost = "h2";
  fields.m_strHttpsPort = "82";
  fields.m_strHttpsUser = "u2";
  fields.m_strHttpsPassword = "p2";
  fields.m_strSocksHost = "h3";
  fields.m_strSocksPort = "83";
  fields.m_strSocksUser = "u3";
  fields.m_strSocksPassword = "p3";
  return fields;
}

// What saving SampleFields gives when no other keys are in the section. The key order and the
// closing blank line are part of the expectation.
const std::string kSavedSection =
    "[vellumo]\r\n"
    "enableProxy=true\r\n"
    "http.proxyHost=h1\r\nhttp.proxyPort=81\r\nhttp.proxyUsername=u1\r\nhttp.proxyPassword=p1\r\n"
    "https.proxyHost=h2\r\nhttps.proxyPort=82\r\nhttps.proxyUsername=u2\r\nhttps.proxyPassword=p2\r\n"
    "socksProxyHost=h3\r\nsocksProxyPort=83\r\nsocksProxyUsername=u3\r\nsocksProxyPassword=p3\r\n"
    "\r\n";

// The settings object is built before the constructor body enters Path in the registry, and one
// test replaces the registry's content later. The tests therefore rely on the installation folder
// being looked up when settings are loaded or saved, not when the object is made.
class ProxySettingsTest : public ::testing::Test {
 protected:
  ProxySettingsTest() { registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path()); }

  FakeRegistry registry;
  TempFolder folder;
  ProductSettings settings{registry, ToolConstants()};
};

TEST_F(ProxySettingsTest, SaveAppendsTheSectionWithTheThirteenKeysInOrder) {
  folder.Write(kConfig, "[db]\r\nurl=jdbc:x\r\n");
  EXPECT_TRUE(SaveProxySettings(settings, SampleFields()));
  // The extra line break before the section is the blank line that separates it from [db].
  EXPECT_EQ(folder.Read(kConfig), "[db]\r\nurl=jdbc:x\r\n\r\n" + kSavedSection);

  // Starts from default fields, so the values below can only come from the file.
  ProxyFields loaded;
  LoadProxySettings(settings, loaded);
  EXPECT_EQ(loaded.m_bUseProxy, 1);
  EXPECT_EQ(loaded.m_strHttpPassword, "p1");
  EXPECT_EQ(loaded.m_strHttpsHost, "h2");
  EXPECT_EQ(loaded.m_strSocksUser, "u3");
  EXPECT_EQ(loaded.m_strSocksPassword, "p3");
}

TEST_F(ProxySettingsTest, KeysOutOfOrderKeepTheirPlacesAndOtherKeysStay) {
  // Two of the thirteen keys are present, in reverse order and mixed with foreign ones. They must
  // change where they stand, port 1 to 81 and true to false, and the eleven missing keys must
  // follow.
  folder.Write(kConfig,
               "[vellumo]\r\nlocalPort=8080\r\nhttp.proxyPort=1\r\nlocalAddr=127.0.0.1\r\n"
               "enableProxy=true\r\n");
  ProxyFields fields = SampleFields();
  fields.m_bUseProxy = 0;
  ASSERT_TRUE(SaveProxySettings(settings, fields));
  const std::string text = folder.Read(kConfig);
  // http.proxyHost is the first missing key, so the text before it is exactly the old lines with
  // their new values.
  EXPECT_EQ(text.substr(0, text.find("http.proxyHost")),
            "[vellumo]\r\nlocalPort=8080\r\nhttp.proxyPort=81\r\nlocalAddr=127.0.0.1\r\n"
            "enableProxy=false\r\n");
  EXPECT_NE(text.find("socksProxyPassword=p3\r\n"), std::string::npos)
      << "the texts are written with the box unticked too";
}

TEST_F(ProxySettingsTest, OnlyExactlyTrueTicksTheBox) {
  // "True" with a capital does not count as ticked. The spaces around the key and the value are
  // dropped, so " h " reads as "h".
  folder.Write(kConfig, "[vellumo]\r\nenableProxy=True\r\nhttp.proxyHost = h \r\n");
  // Filled beforehand to show that loading overwrites old values even where the file has no such
  // key.
  ProxyFields fields = SampleFields();
  LoadProxySettings(settings, fields);
  EXPECT_EQ(fields.m_bUseProxy, 0);
  EXPECT_EQ(fields.m_strHttpHost, "h");
  EXPECT_EQ(fields.m_strHttpsHost, "") << "missing keys read as empty text";
  EXPECT_EQ(fields.m_strSocksPassword, "");
}

TEST_F(ProxySettingsTest, PasswordWithLeadingSpaceIsWrittenWithItAndReadBackTrimmed) {
  // Only the folder is made here; the save has to create the file itself.
  std::filesystem::create_directories(std::filesystem::path(folder.File(kConfig)).parent_path());
  ProxyFields fields = SampleFields();
  fields.m_strHttpPassword = " early";
  fields.m_strSocksPassword = " secret";
  ASSERT_TRUE(SaveProxySettings(settings, fields)) << "a missing file is created";
  // The raw text is checked because loading trims: " secret" stands in the file with its space but
  // comes back as "secret".
  const std::string text = folder.Read(kConfig);
  EXPECT_NE(text.find("socksProxyPassword= secret\r\n"), std::string::npos);
  EXPECT_NE(text.find("http.proxyPassword= early\r\n"), std::string::npos);
  ProxyFields loaded;
  LoadProxySettings(settings, loaded);
  EXPECT_EQ(loaded.m_strSocksPassword, "secret");
  EXPECT_EQ(loaded.m_strHttpPassword, "early");
}

TEST_F(ProxySettingsTest, TheThirteenKeysLandInOneSaveOrNotAtAll) {
  const std::string original = "[vellumo]\r\nenableProxy=false\r\nhttp.proxyHost=old\r\n\r\n";
  folder.Write(kConfig, original);

  // Replacing is the last step, after create and flush, so a failure here shows that the original
  // stays untouched until the new content is complete.
  FailingFileSave failing(FailingFileSave::Step::Replace);
  EXPECT_FALSE(SaveProxySettings(ProductSettings(registry, ToolConstants(), failing), SampleFields()));
  EXPECT_EQ(folder.Read(kConfig), original);

  FailingFileSave working;
  EXPECT_TRUE(SaveProxySettings(ProductSettings(registry, ToolConstants(), working), SampleFields()));
  // One create, flush and replace for all thirteen keys: a save per key would repeat these calls.
  EXPECT_EQ(working.calls, (std::vector<std::string>{"create", "flush", "replace existing"}));
  // The two old keys already stood first and in saving order, so the result equals a newly written
  // section.
  EXPECT_EQ(folder.Read(kConfig), kSavedSection);
}

TEST_F(ProxySettingsTest, MissingInstallationGivesEmptyFieldsAndAFailedSave) {
  // Assigned in place, so the settings object, which was given this same registry, sees it empty.
  registry = FakeRegistry();  // no product key: the folder reads as "0"
  ProxyFields fields = SampleFields();
  LoadProxySettings(settings, fields);
  EXPECT_EQ(fields.m_bUseProxy, 0);
  EXPECT_EQ(fields.m_strHttpHost, "");
  EXPECT_FALSE(SaveProxySettings(settings, SampleFields()));
}

// The temporary folder exists, but not the folders below it that lead to the file. Saving does not
// create them, unlike a missing file in an existing folder.
TEST_F(ProxySettingsTest, SaveIntoAMissingFolderFails) {
  EXPECT_FALSE(SaveProxySettings(settings, SampleFields()));
  EXPECT_FALSE(std::filesystem::exists(folder.File(kConfig)));
}

TEST_F(ProxySettingsTest, UnreadableFileFailsTheSaveAndLosesNothing) {
  // A folder in the file's place exists but cannot be read as a file.
  std::filesystem::create_directories(folder.File(kConfig));
  // The file inside would be lost if the save cleared the way by removing the folder.
  folder.Write(kConfig + "/other.properties", "keep");
  EXPECT_FALSE(SaveProxySettings(settings, SampleFields()));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File(kConfig)));
  EXPECT_EQ(folder.Read(kConfig + "/other.properties"), "keep");
}

// Texts from the dialog or the browser that no line of the file can hold (a
// line break would add keys of its own, an over-long line would hide every
// setting after it from the next load) fail the save; the settings stay.
TEST_F(ProxySettingsTest, ValueNoLineCanHoldFailsTheSaveAndKeepsTheOtherSettings) {
  // localPort stands after the host, where an added line could override it or an over-long line
  // hide it.
  const std::string original = "[vellumo]\r\nhttp.proxyHost=old\r\nlocalPort=8080\r\n";
  for (const std::string& host : {std::string("h\r\nlocalPort=1"), std::string(2100, 'h')}) {
    // Written anew for each host, so the second pass does not depend on the first.
    folder.Write(kConfig, original);
    // The other fields are all valid, so the host alone makes the save fail.
    ProxyFields fields = SampleFields();
    fields.m_strHttpHost = host;
    EXPECT_FALSE(SaveProxySettings(settings, fields));
    EXPECT_EQ(folder.Read(kConfig), original);
  }
}

}  // namespace
