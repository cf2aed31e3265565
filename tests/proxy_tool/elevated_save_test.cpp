// The proxy save through the elevated copy: the tool's side with a file
// that refuses the user, and the copy's strict checks, on real files.
#include "elevated_save.h"

#include <gtest/gtest.h>

#include <map>

#include "failing_file_save.h"
#include "fake_elevated_save.h"
#include "fake_registry.h"
#include "proxy_save_request.h"
#include "temp_folder.h"

namespace {

const std::string kConfig = "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";
const std::string kName = "Local\\VellumoProxySave-0123456789abcdef0123456789abcdef";

// The requests the user's tool left, by name.
class FakeSaveRequests : public SaveRequestPort {
 public:
  std::map<std::string, std::string> requests;
  std::vector<std::string> read;

  std::optional<std::string> ReadSaveRequest(const std::string& name, std::size_t limit) override {
    read.push_back(name);
    const auto found = requests.find(name);
    if (found == requests.end()) return std::nullopt;
    return found->second.substr(0, limit);
  }
};

std::string ConfigPathIn(const std::string& installFolder) { return SystemConfigPathIn(installFolder, ToolConstants()); }

ProxyFields Fields() {
  ProxyFields fields;
  fields.m_bUseProxy = 1;
  fields.m_strHttpHost = "proxy.local";
  fields.m_strHttpPort = "3128";
  fields.m_strSocksPassword = "s3cret";
  return fields;
}

class ElevatedSave : public ::testing::Test {
 protected:
  ElevatedSave() {
    registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
    folder.Write(kConfig, "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8080\r\nenableProxy=false\r\n");
  }
  // The copy as the system would start it: its own folder is the installation.
  unsigned long RunCopy(const std::vector<std::string>& arguments, FileSavePort& fileSave = PlatformFileSave()) {
    return RunElevatedSaveCommand(arguments, folder.Path(), requests, fileSave);
  }
  std::string Config() const { return folder.Read(kConfig); }

  FakeRegistry registry;
  TempFolder folder;
  FakeElevatedSave elevation;
  FakeSaveRequests requests;
};

TEST_F(ElevatedSave, AFileTheUserMayWriteIsSavedWithoutAsking) {
  ProductSettings settings(registry, ToolConstants());
  EXPECT_TRUE(SaveProxySettingsAsUser(settings, Fields(), elevation));
  EXPECT_NE(Config().find("http.proxyHost=proxy.local"), std::string::npos);
  EXPECT_TRUE(elevation.probed.empty());
  EXPECT_TRUE(elevation.requests.empty());
}

// The user's save is refused; the file refuses the user, so the copy is
// asked, and it writes exactly the thirteen proxy keys into the file of its
// own installation, keeping everything else.
TEST_F(ElevatedSave, AFileThatRefusesTheUserIsSavedByTheCopyWithExactlyTheProxyKeys) {
  FailingFileSave denied(FailingFileSave::Step::Create);
  ProductSettings settings(registry, ToolConstants(), denied);
  elevation.needsElevation = true;
  elevation.copy = [&](const std::string& request) -> std::optional<unsigned long> {
    requests.requests[kName] = request;
    return RunCopy({"--elevated-save", kName});
  };
  EXPECT_TRUE(SaveProxySettingsAsUser(settings, Fields(), elevation));
  EXPECT_EQ(elevation.probed, std::vector<std::string>{settings.SystemConfigPath()});
  ASSERT_EQ(elevation.requests.size(), 1u);
  EXPECT_EQ(DecodeProxySaveRequest(elevation.requests[0])->resolvedPath, settings.SystemConfigPath());
  EXPECT_EQ(Config(),
            "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8080\r\nenableProxy=true\r\n"
            "http.proxyHost=proxy.local\r\nhttp.proxyPort=3128\r\nhttp.proxyUsername=\r\nhttp.proxyPassword=\r\n"
            "https.proxyHost=\r\nhttps.proxyPort=\r\nhttps.proxyUsername=\r\nhttps.proxyPassword=\r\n"
            "socksProxyHost=\r\nsocksProxyPort=\r\nsocksProxyUsername=\r\nsocksProxyPassword=s3cret\r\n\r\n");

  // The copy refused, failed, or never ran (the prompt was declined): a failed save.
  for (const std::optional<unsigned long> answer :
       {std::optional<unsigned long>(kElevatedSaveFailed), std::optional<unsigned long>(kElevatedSaveTargetRefused),
        std::optional<unsigned long>()}) {
    elevation.copy = [answer](const std::string&) { return answer; };
    EXPECT_FALSE(SaveProxySettingsAsUser(settings, Fields(), elevation));
  }
  // A save that fails for another reason asks for nothing.
  elevation.needsElevation = false;
  elevation.requests.clear();
  EXPECT_FALSE(SaveProxySettingsAsUser(settings, Fields(), elevation));
  EXPECT_TRUE(elevation.requests.empty());
}

TEST_F(ElevatedSave, TheCopyRefusesAnyOtherCommandLineWithoutReadingARequest) {
  requests.requests[kName] = EncodeProxySaveRequest(ConfigPathIn(folder.Path()), Fields());
  const std::vector<std::string> forged[] = {
      {},
      {"--elevated-save"},
      {"--elevated-save", kName, "extra"},
      {"--elevated-save", "Local\\VellumoProxySave-0123456789ABCDEF0123456789ABCDEF"},
      {"--elevated-save", "Local\\VellumoProxySave-0123456789abcdef0123456789abcde"},
      {"--elevated-save", "Global\\VellumoProxySave-0123456789abcdef0123456789abcdef"},
      {"--elevated-save", "Local\\OtherSection"},
      {"--elevated-save", "C:\\Windows\\system.ini"},
      {"--elevated-service", kName},
      {kName},
  };
  const std::string before = Config();
  for (const auto& arguments : forged)
    EXPECT_EQ(RunCopy(arguments), kElevatedSaveCommandRefused) << ::testing::PrintToString(arguments);
  EXPECT_TRUE(requests.read.empty());
  EXPECT_EQ(Config(), before);
}

TEST_F(ElevatedSave, TheCopyRefusesAMissingOrMalformedRequestAndAnotherFile) {
  const std::string before = Config();
  EXPECT_EQ(RunCopy({"--elevated-save", kName}), kElevatedSaveRequestRefused) << "no such request";
  requests.requests[kName] = "VPXS garbage";
  EXPECT_EQ(RunCopy({"--elevated-save", kName}), kElevatedSaveRequestRefused);
  // The file the user's tool meant, from the user's Path, is not the
  // copy's own: another installation, a relative path, a sibling folder.
  for (const std::string& meant : {ConfigPathIn(TempFolder().Path()), std::string("0\\") + kConfig,
                                   ConfigPathIn(folder.Path() + "2"), std::string()}) {
    requests.requests[kName] = EncodeProxySaveRequest(meant, Fields());
    EXPECT_EQ(RunCopy({"--elevated-save", kName}), kElevatedSaveTargetRefused) << meant;
  }
  EXPECT_EQ(Config(), before);
}

// Paths of the target systems: the same file written otherwise is the same
// file (the write is then attempted: here it fails at the first step).
TEST(ElevatedSaveTarget, TheSameFileWrittenOtherwiseIsAcceptedAndAnyOtherRefused) {
  const std::string own = "C:\\Program Files\\Vellumo";
  const std::string suffix = "\\apache-tomcat-6.0.16\\webapps\\vellumo\\WEB-INF\\classes\\system.config";
  const struct {
    std::string meant;
    bool same;
  } cases[] = {
      {own + suffix, true},
      {"c:\\PROGRAM FILES\\vellumo" + suffix, true},
      {"C:\\Program Files\\Vellumo\\" + suffix, true},
      {"C:\\Program Files\\Other\\..\\Vellumo" + suffix, true},
      {"C:\\Program Files\\Vellumo2" + suffix, false},
      {"D:\\Program Files\\Vellumo" + suffix, false},
      {"C:\\Program Files\\Vellumo\\apache-tomcat-7.0.32\\webapps\\vellumo\\WEB-INF\\classes\\system.config", false},
      {"\\\\server\\share\\Vellumo" + suffix, false},
  };
  for (const auto& c : cases) {
    FakeSaveRequests requests;
    const std::string name = "Local\\VellumoProxySave-" + std::string(32, 'a');
    requests.requests[name] = EncodeProxySaveRequest(c.meant, Fields());
    FailingFileSave fileSave(FailingFileSave::Step::Create);
    const unsigned long exitCode = RunElevatedSaveCommand({"--elevated-save", name}, own, requests, fileSave);
    EXPECT_EQ(exitCode, c.same ? kElevatedSaveFailed : kElevatedSaveTargetRefused) << c.meant;
    EXPECT_EQ(fileSave.calls.empty(), !c.same) << c.meant;
  }
}

// The values are the user's, but they stay values: one that would add a
// line of its own (another setting) is not written, and nothing is.
TEST_F(ElevatedSave, AValueThatWouldAddALineIsNotWritten) {
  ProxyFields fields = Fields();
  fields.m_strHttpHost = "h\r\nlocalPort=1";
  requests.requests[kName] = EncodeProxySaveRequest(ConfigPathIn(folder.Path()), fields);
  const std::string before = Config();
  EXPECT_EQ(RunCopy({"--elevated-save", kName}), kElevatedSaveFailed);
  EXPECT_EQ(Config(), before);
}

TEST(SaveRequestName, IsRandomHexBehindTheLocalPrefix) {
  std::array<unsigned char, 16> random{};
  for (std::size_t i = 0; i < random.size(); ++i) random[i] = static_cast<unsigned char>(i * 17);
  EXPECT_EQ(SaveRequestName(random), "Local\\VellumoProxySave-00112233445566778899aabbccddeeff");
}

}  // namespace
