// Tests of the product settings accessors: fake registry, real files.
#include "product_settings.h"

#include <gtest/gtest.h>

#include "fake_registry.h"
#include "temp_folder.h"

namespace {

// Relative to the install folder. The service manager and the tools look below different Tomcat
// folders, so a file written for one is not seen by the other.
const std::string kSystemConfig =
    "apache-tomcat-7.0.32/webapps/vellumo/WEB-INF/classes/system.config";
const std::string kToolSystemConfig =
    "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";

// Both accessors share one fake registry but read different keys: manager uses
// SOFTWARE\VellumoAppStore and tool uses SOFTWARE\Vellumo.
class ProductSettingsTest : public ::testing::Test {
 protected:
  // Sets the folder for manager only; a test that writes through tool has to store Path under
  // SOFTWARE\Vellumo itself.
  void Install() { registry.SetString("SOFTWARE\\VellumoAppStore", "Path", folder.Path()); }

  // Must stay declared before manager and tool, whose initialisers use it; members are constructed
  // in declaration order.
  FakeRegistry registry;
  TempFolder folder;
  ProductSettings manager{registry, ServiceManagerConstants()};
  ProductSettings tool{registry, ToolConstants()};
};

// The two programs fall back differently for the install folder, "" for manager and "0" for tool,
// and the fallback goes straight into the paths: "\webpage.config" and
// "0\apache-tomcat-6.0.16\...". Setting a value without the product key is dropped silently
// instead of creating the key.
TEST_F(ProductSettingsTest, MissingProductKeyGivesFallbacksAndIsNeverCreated) {
  EXPECT_EQ(manager.GetAppSetting("AppServiceName"), "");
  EXPECT_EQ(manager.GetTipSetting(), "0");
  EXPECT_EQ(manager.GetInstallFolder(), "");
  EXPECT_EQ(tool.GetInstallFolder(), "0");
  manager.SetAppSetting("autoflag", "0");
  manager.SetSaveAutomatically("1");
  EXPECT_FALSE(registry.HasKey("SOFTWARE\\VellumoAppStore"));
  EXPECT_EQ(manager.WebpageConfigPath(), "\\webpage.config");
  EXPECT_EQ(tool.SystemConfigPath(),
            "0\\apache-tomcat-6.0.16\\webapps\\vellumo\\WEB-INF\\classes\\system.config");
}

TEST_F(ProductSettingsTest, ValuesReadAndWrittenUnderTheProgramsOwnKey) {
  registry.SetString("SOFTWARE\\VellumoAppStore", "tip", "1");
  // An expandable string has to come back with its percent signs, because the accessor does not
  // expand variables.
  registry.SetString("SOFTWARE\\Vellumo", "Path", "C:\\%ProgramFiles%\\V", kRegExpandSz);
  EXPECT_EQ(manager.GetTipSetting(), "1");
  EXPECT_EQ(tool.GetTipSetting(), "0");
  EXPECT_EQ(tool.GetInstallFolder(), "C:\\%ProgramFiles%\\V");
  manager.SetSaveAutomatically("0");
  ASSERT_NE(registry.Find("SOFTWARE\\VellumoAppStore", "autoflag"), nullptr);
  EXPECT_EQ(manager.GetAppSetting("autoflag"), "0");
  // 255 characters is one more than a value may have, so nothing is stored, not even a shortened
  // text.
  manager.SetAppSetting("showdlg", std::string(255, '1'));
  EXPECT_EQ(registry.Find("SOFTWARE\\VellumoAppStore", "showdlg"), nullptr);
}

TEST_F(ProductSettingsTest, FileLookupsReadSectionVellumoAfreshEachCall) {
  Install();
  folder.Write("webpage.config", "[vellumo]\r\nproductName=Old\r\n");
  folder.Write(kSystemConfig, "[other]\r\nlocalPort=1\r\n[vellumo]\r\nlocalAddr=127.0.0.1\r\n");
  EXPECT_EQ(manager.ReadWebpageConfig("productName"), "Old");
  // The same manager object must see the new text on its next call, which fails if file contents
  // are ever cached.
  folder.Write("webpage.config", "[vellumo]\r\nproductName=New\r\n");
  EXPECT_EQ(manager.ReadWebpageConfig("productName"), "New");
  EXPECT_EQ(manager.ReadSystemConfig("localAddr"), "127.0.0.1");
  EXPECT_EQ(manager.ReadSystemConfig("localPort"), "") << "only section vellumo counts";
  EXPECT_EQ(tool.ReadSystemConfig("localAddr"), "") << "the tools read the 6.0.16 folder";
}

// The first field of a service line is left out, and the name is padded to ten columns: "Sales"
// and five spaces, then "2.0".
TEST_F(ProductSettingsTest, ServiceListComesFromServiceConfig) {
  Install();
  folder.Write("apache-tomcat-7.0.32/webapps/vellumo/WEB-INF/classes/service.config",
               "1,Sales,2.0\r\n");
  EXPECT_EQ(manager.ReadServiceList(), "Sales     2.0\r\n");
}

// Writing one key rewrites the whole file from its parsed form. Spaces around keys and values go,
// so "url = x " becomes "url=x"; a section without keys, such as [empty], disappears; and a blank
// line follows each section. The missing section vellumo is added at the end.
TEST_F(ProductSettingsTest, WriteSystemConfigAppendsSectionAndKeepsOthers) {
  registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
  folder.Write(kToolSystemConfig, "[db]\r\nurl = x \r\n[empty]\r\n");
  EXPECT_TRUE(tool.WriteSystemConfig("enableProxy", "true"));
  EXPECT_EQ(folder.Read(kToolSystemConfig), "[db]\r\nurl=x\r\n\r\n[vellumo]\r\nenableProxy=true\r\n\r\n");
}

TEST_F(ProductSettingsTest, WriteSystemConfigCreatesMissingFileButNotMissingFolder) {
  registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
  EXPECT_FALSE(tool.WriteSystemConfig("enableProxy", "true")) << "folder does not exist";
  // Cutting the path at its last slash gives the parent folder, so the folder exists for the
  // second attempt but the file does not.
  std::filesystem::create_directories(folder.File(kToolSystemConfig).substr(
      0, folder.File(kToolSystemConfig).rfind('/')));
  EXPECT_TRUE(tool.WriteSystemConfig("enableProxy", "true"));
  EXPECT_EQ(folder.Read(kToolSystemConfig), "[vellumo]\r\nenableProxy=true\r\n\r\n");
}

// A file that exists but cannot be read must not be taken for an empty or missing one, or the
// write would replace settings nobody has seen. The kept file inside shows that the folder was not
// removed to make room.
TEST_F(ProductSettingsTest, WriteSystemConfigLeavesUnreadableFileAlone) {
  registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
  // A folder in the file's place exists but cannot be read as a file.
  std::filesystem::create_directories(folder.File(kToolSystemConfig));
  folder.Write(kToolSystemConfig + "/keep", "settings");
  EXPECT_FALSE(tool.WriteSystemConfig("enableProxy", "true"));
  EXPECT_EQ(folder.Read(kToolSystemConfig + "/keep"), "settings");
}

// Parsing stops at the overlong note line, so localAddr after it is unknown to the program.
// Rewriting from that partial result would lose both lines, hence the write must fail and leave
// every byte in place, while lookups still find what comes before the long line.
TEST_F(ProductSettingsTest, WriteSystemConfigKeepsFileWithOverlongLine) {
  registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
  const std::string original =
      "[vellumo]\r\nlocalPort=8080\r\nnote=" + std::string(2100, 'x') + "\r\nlocalAddr=h\r\n";
  folder.Write(kToolSystemConfig, original);
  EXPECT_FALSE(tool.WriteSystemConfig("enableProxy", "true"));
  EXPECT_EQ(folder.Read(kToolSystemConfig), original);
  EXPECT_EQ(tool.ReadSystemConfig("localPort"), "8080") << "reading still stops at the long line";
  EXPECT_EQ(tool.ReadSystemConfig("localAddr"), "");
}

}  // namespace
