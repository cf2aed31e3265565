// Tests of the save-and-test flow: real files, fake registry, scripted WinHTTP.
#include "save_and_test.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "debug_file.h"
#include "fake_registry.h"
#include "fake_winhttp.h"
#include "temp_folder.h"
#include "utf8.h"

namespace {

const std::string kConfig = "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";

TEST(BuildTestAddress, PortEightyIsLeftOutAndEveryOtherPortKept) {
  EXPECT_EQ(BuildTestAddress("127.0.0.1", "80"), "http://127.0.0.1/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("127.0.0.1", "8080"),
            "http://127.0.0.1:8080/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("h", "080"), "http://h:080/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("h", " 80"), "http://h: 80/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("h", ""), "http://h:/vellumo/html/testproxy.jsp");
  EXPECT_EQ(BuildTestAddress("", "80"), "http:///vellumo/html/testproxy.jsp");
}

class SaveAndTestFlow : public ::testing::Test {
 protected:
  SaveAndTestFlow() {
    registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
    fields.m_bUseProxy = 1;
    fields.m_strHttpHost = "h";
    fields.m_strHttpPassword = "s3cret-pass";
  }
  void Run() {
    SaveAndTest(settings, fields, http, [this](const std::string& m) { shown.push_back(m); },
                debug.Get());
  }

  FakeRegistry registry;
  TempFolder folder;
  ProductSettings settings{registry, ToolConstants()};
  FakeWinHttp http;
  ProxyFields fields;
  std::vector<std::string> shown;
  DebugFile debug;
};

TEST_F(SaveAndTestFlow, SavedThenTheTestPageAnswerIsShownConverted) {
  folder.Write(kConfig, "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8080\r\n");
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
  FakeWinHttp emptyBody;
  emptyBody.statusCode = u"500";
  SaveAndTest(settings, fields, emptyBody, [this](const std::string& m) { shown.push_back(m); },
              debug.Get());
  EXPECT_EQ(shown, (std::vector<std::string>{"保存成功", "本地服务无法访问"}));
}

TEST_F(SaveAndTestFlow, FailedSaveShowsSaveFailedAndTestsNothing) {
  Run();  // the installation's folders do not exist
  EXPECT_EQ(shown, (std::vector<std::string>{"保存失败"}));
  EXPECT_TRUE(http.calls.empty());
}

}  // namespace
