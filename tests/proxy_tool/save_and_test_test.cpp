// Tests of the save-and-test flow: real files, fake registry, scripted WinHTTP.
#include "save_and_test.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "debug_file.h"
#include "failing_file_save.h"
#include "fake_elevated_save.h"
#include "fake_registry.h"
#include "fake_winhttp.h"
#include "temp_folder.h"
#include "utf8.h"

namespace {

const std::string kConfig = "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";

// The port is compared as text with exactly "80". So "080" and " 80" stay in the address as given,
// and an empty port still leaves its colon behind.
TEST(BuildTestAddress, PortEightyIsLeftOutAndEveryOtherPortKept) {
  EXPECT_EQ(BuildTestAddress("127.0.0.1", "80"), "http://127.0.0.1/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("127.0.0.1", "8080"),
            "http://127.0.0.1:8080/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("h", "080"), "http://h:080/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("h", " 80"), "http://h: 80/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("h", ""), "http://h:/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("", "80"), "http:///vellumo/html/testproxy.jsp");
}

// The constructor body runs after the members are built, so it can already use the temporary
// folder's path. Path points there so that a save looks for kConfig below that folder, and each
// test decides whether the file exists.
class SaveAndTestFlow : public ::testing::Test {
 protected:
  SaveAndTestFlow() {
    registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
    fields.m_bUseProxy = 1;
    fields.m_strHttpHost = "h";
    // A distinctive text: the first test expects it in the saved file and expects not to find it
    // in the debug lines.
    fields.m_strHttpPassword = "s3cret-pass";
  }
  void Run() {
    SaveAndTest(settings, fields, http, elevation, [this](const std::string& m) { shown.push_back(m); },
                debug.Get());
  }

  FakeRegistry registry;
  TempFolder folder;
  // Must stay below registry, since members are built in the order of declaration and this one is
  // built from it.
  ProductSettings settings{registry, ToolConstants()};
  FakeWinHttp http;
  FakeElevatedSave elevation;
  ProxyFields fields;
  std::vector<std::string> shown;
  DebugFile debug;
};

TEST_F(SaveAndTestFlow, SavedThenTheTestPageAnswerIsShownConverted) {
  folder.Write(kConfig, "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8080\r\n");
  // The answer comes in two UTF-8 chunks and has to be shown as one message, converted to the
  // encoding of the plain literals below.
  http.chunks = {Utf8(u8"代理"), Utf8(u8"可用")};
  Run();
  EXPECT_EQ(shown, (std::vector<std::string>{"保存成功", "代理可用"}));
  EXPECT_EQ(http.crackedUrl, u"http://127.0.0.1:8080/vellumo/html/testproxy.jsp");
  EXPECT_NE(folder.Read(kConfig).find("http.proxyPassword=s3cret-pass"), std::string::npos);
  EXPECT_EQ(debug.Text().find("s3cret-pass"), std::string::npos) << "no setting in the debug lines";
}

TEST_F(SaveAndTestFlow, NoAnswerShowsThatTheLocalServiceCannotBeReached) {
  folder.Write(kConfig, "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=80\r\n");
  http.connectFails = true;
  Run();
  EXPECT_EQ(shown, (std::vector<std::string>{"保存成功", "本地服务无法访问"}));
  EXPECT_EQ(http.crackedUrl, u"http://127.0.0.1/vellumo/html/testproxy.jsp");

  shown.clear();
  // A second fake, so that connectFails does not carry over. A reply with status 500 and no chunks
  // ends in the same message as a failed connection.
  FakeWinHttp emptyBody;
  emptyBody.statusCode = u"500";
  SaveAndTest(settings, fields, emptyBody, elevation, [this](const std::string& m) { shown.push_back(m); },
              debug.Get());
  EXPECT_EQ(shown, (std::vector<std::string>{"保存成功", "本地服务无法访问"}));
}

TEST_F(SaveAndTestFlow, FailedSaveShowsSaveFailedAndTestsNothing) {
  Run();  // the installation's folders do not exist
  EXPECT_EQ(shown, (std::vector<std::string>{"保存失败"}));
  EXPECT_TRUE(http.calls.empty());
  EXPECT_TRUE(elevation.requests.empty()) << "no prompt where rights would not help";
}

// A file that refuses the user is saved by the elevated copy; the test that
// follows is still this tool's, as the user. A declined prompt is a failed save.
TEST_F(SaveAndTestFlow, ElevatedSaveIsTestedAsTheUserAndADeclinedPromptIsAFailedSave) {
  folder.Write(kConfig, "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8080\r\n");
  // Creating the file fails, which together with needsElevation sends the save to the elevated
  // copy. Run() would use the fixture's settings, which save normally, hence the local run.
  FailingFileSave denied(FailingFileSave::Step::Create);
  const ProductSettings refusing(registry, ToolConstants(), denied);
  elevation.needsElevation = true;
  const auto run = [&] {
    SaveAndTest(refusing, fields, http, elevation, [this](const std::string& m) { shown.push_back(m); }, debug.Get());
  };
  run();  // the prompt is declined
  EXPECT_EQ(shown, (std::vector<std::string>{"保存失败"}));
  EXPECT_EQ(elevation.requests.size(), 1u);
  EXPECT_TRUE(http.calls.empty());

  shown.clear();
  // A result of 0 counts as saved. This copy writes nothing itself, so port 8080 in the tested
  // address comes from the file written at the start.
  elevation.copy = [](const std::string&) { return std::optional<unsigned long>(0); };
  http.chunks = {"ok"};
  run();
  EXPECT_EQ(shown, (std::vector<std::string>{"保存成功", "ok"}));
  EXPECT_EQ(http.crackedUrl, u"http://127.0.0.1:8080/vellumo/html/testproxy.jsp");
}

}  // namespace
