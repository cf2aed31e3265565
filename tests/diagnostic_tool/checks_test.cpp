// Tests of the check sequence: the lines it writes for a running and a
// stopped service and for the test page's answers, and what it asks.
#include "checks.h"

#include <gtest/gtest.h>

#include "check_lines.h"
#include "fake_internet.h"
#include "fake_registry.h"
#include "temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

const char kSystemConfig[] = "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";

class RecordingPage : public CheckPage {
 public:
  void AppendCheckLine(const std::string& text) override { events.push_back(text); }
  void StartBusyAnimation(const std::string& gifPath) override { events.push_back("start " + gifPath); }
  void StopBusyAnimation() override { events.push_back("stop"); }
  Lines events;
};

class ChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
    registry.SetString("SOFTWARE\\Vellumo", "AppServiceName", "VellumoTomcat");
    folder.Write(kSystemConfig,
                 "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8087\r\nproductName=产品\r\n");
  }

  Lines Run() {
    RecordingPage page;
    RunChecks(page, {settings, query, internet});
    return page.events;
  }

  std::string Gif() const {
    return "start " + folder.Path() + "\\apache-tomcat-6.0.16\\webapps\\vellumo\\html\\image\\jindutiao.gif";
  }

  TempFolder folder;
  FakeRegistry registry;
  ProductSettings settings{registry, ToolConstants()};
  class FakeServices : public ServiceControlPort {
   public:
    bool QueryServiceRunning(const std::string& name) override {
      queried.push_back(name);
      return running;
    }
    ServiceRequest StartNamedService(const std::string&) override { return ServiceRequest::Refused; }
    ServiceRequest StopNamedService(const std::string&) override { return ServiceRequest::Refused; }
    Lines queried;
    bool running = true;
  };
  FakeServices query;
  Lines& queried = query.queried;
  bool& running = query.running;
  FakeInternet internet;
};

TEST_F(ChecksTest, RunningServiceAndStatusZeroGiveTheWholeLog) {
  internet.body = "0\r\n";
  EXPECT_EQ(Run(), (Lines{Gif(), "正在检测服务状态...", "产品服务状态正常！", kSeparatorLine,
                          "正在检测和服务器端的通讯状态...", "检测返回状态编号为:0",
                          "本地服务和服务器端通讯正常！", kSeparatorLine, "stop"}));
  EXPECT_EQ(queried, Lines{"VellumoTomcat"});
  ASSERT_EQ(internet.Named("OpenUrl").size(), 1u);
  EXPECT_EQ(internet.Named("OpenUrl")[0].text, "http://127.0.0.1:8087/vellumo/html/testcon.jsp");
  EXPECT_EQ(internet.Named("OpenUrl")[0].more, "");
}

TEST_F(ChecksTest, StoppedServiceSkipsTheTestPage) {
  running = false;
  EXPECT_EQ(Run(), (Lines{Gif(), "正在检测服务状态...", "产品服务未能正常启动，请联系我们处理",
                          kSeparatorLine, "stop"}));
  EXPECT_TRUE(internet.Named("OpenUrl").empty());
}

TEST_F(ChecksTest, UnreachableTestPageIsStatusMinusTen) {
  internet.failing = {"OpenUrl"};
  const Lines lines = Run();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[5], "检测返回状态编号为:-10");
  EXPECT_EQ(lines[6], "无法正常访问本地服务");
  EXPECT_EQ(lines[9], kSeparatorLine);
  EXPECT_EQ(lines[10], "stop");
}

TEST_F(ChecksTest, NoInstallationStillChecksAndStopsTheAnimation) {
  FakeRegistry empty;
  ProductSettings none(empty, ToolConstants());
  running = false;  // as the service control manager answers for an empty name
  RecordingPage page;
  RunChecks(page, {none, query, internet});
  EXPECT_EQ(page.events, (Lines{"start 0\\apache-tomcat-6.0.16\\webapps\\vellumo\\html\\image\\jindutiao.gif",
                                "正在检测服务状态...", "服务未能正常启动，请联系我们处理",
                                kSeparatorLine, "stop"}));
  EXPECT_EQ(queried, Lines{""});
}

}  // namespace
