// Tests of the diagnostic report: its sections from facts gathered through
// fakes and a real installation folder, the secrets it leaves out, and its
// encoding.
#include "diagnostic_report.h"

#include <gtest/gtest.h>

#include <map>

#include "code_pages.h"
#include "fake_diagnostic_facts.h"
#include "fake_registry.h"
#include "temp_folder.h"
#include "utf8.h"

namespace {

// Builds the report in its two steps, gathering the facts through fakes and then writing the text,
// and compares the result with the wording expected. Settings files and setup programs are real
// files in a temporary folder, while Windows, registry listing, service and port come from fakes
// whose answers a test sets beforehand. Most comparisons go through a helper that checks the
// byte-order mark and converts the report back to the narrow code page of the literals. The lists
// of what the fakes were asked show that the right key, service and port were used.
const char kSystemConfig[] = "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";

class FakeSystemFacts : public SystemFactsPort {
 public:
  std::string LocalTime() override { return "2026-12-16 19:45:02"; }
  WindowsVersion QueryWindowsVersion() override { return windows; }
  bool ReadRegistryValues(const std::string& keyPath, std::vector<RegistryValueText>& read) override {
    // Noted before the failure is decided, so the key is known even when it cannot be opened.
    askedKey = keyPath;
    if (!keyReadable) return false;
    read = values;
    return true;
  }
  std::string FileVersion(const std::string& path) override {
    // Empty for a path without an entry. The report itself has to tell a missing program from one
    // without version information, by looking at the folder.
    const auto found = versions.find(path);
    return found == versions.end() ? "" : found->second;
  }

  // Known, major, minor, build, 64-bit. The version is 10.0 and yet the report must say Windows
  // 11, because the build decides.
  WindowsVersion windows{true, 10, 0, 22631, true};
  bool keyReadable = true;
  std::vector<RegistryValueText> values;
  std::map<std::string, std::string> versions;
  std::string askedKey;
};

// The report's text back in the program's narrow code page, after checking
// that it is UTF-8 with a byte-order mark.
std::string Narrow(const std::string& report) {
  // An EXPECT and not an ASSERT, since a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(report.substr(0, 3), "\xEF\xBB\xBF");
  return FromUtf16(ToUtf16(report.substr(3), CodePage::Utf8), CodePage::Gb18030);
}

class DiagnosticReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
    registry.SetString("SOFTWARE\\Vellumo", "AppServiceName", "VellumoTomcat");
  }

  // The packed logs go only into the second step; the facts are gathered without knowing them.
  std::string Report(const std::string& checkLog, const std::vector<PackedLog>& logs) {
    const ReportFacts facts = GatherReportFacts(settings, {system, services, portOwners}, checkLog);
    return Narrow(BuildDiagnosticReport(facts, logs));
  }

  TempFolder folder;
  FakeRegistry registry;
  // Built before SetUp fills the registry, so the values are seen only because they are read
  // later, on demand.
  ProductSettings settings{registry, ToolConstants()};
  FakeSystemFacts system;
  FakeServiceFacts services;
  FakePortOwner portOwners;
};

TEST_F(DiagnosticReportTest, TellsEverySectionWithSecretsReplaced) {
  folder.Write(kSystemConfig,
               "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8087\r\nproductName=产品\r\n"
               "http.proxyUsername=张三\r\nhttp.proxyPassword=a=b c\r\n");
  // Has no line end after its last line. The report must add one, or the next section's heading
  // would not stand clear of it.
  folder.Write("webpage.config", "[vellumo]\r\nproductName=产品\r\nstype=normal\r\nuserToken=xyz");
  // The content is of no interest, only that the file exists. This program gets a version below,
  // the next one has none, and the third is never written, which gives the three possible
  // wordings.
  folder.Write("OrvaneSetup.exe", "MZ");
  folder.Write("QuenloSetup.exe", "MZ");
  system.versions[folder.Path() + "\\OrvaneSetup.exe"] = "1.0.0.3";
  // Registry values are redacted by the same kind of name as settings: ProxyPassword is hidden,
  // checkmem is shown.
  system.values = {{"Path", folder.Path()}, {"AppServiceName", "VellumoTomcat"},
                   {"ProxyPassword", "hunter2"}, {"checkmem", "1"}};
  services.answer = {ServiceFacts::Kind::Installed, kServiceStopped, kServiceDemandStart, 1067};
  portOwners.answer = {PortOwner::Kind::Process, 4242, "nginx.exe"};
  // One log of each origin. The first stamp has an even second because the format stores seconds
  // in steps of two and 58 has to come back unchanged.
  const std::vector<PackedLog> logs = {
      {"catalina.2026-12-16.log", 123456, ToDosDateTime(2026, 12, 16, 9, 30, 58), true},
      {"localhost.2026-12-16.log", 0, ToDosDateTime(2026, 12, 15, 23, 0, 0), false}};

  // Compares the whole text, so a moved section, a lost blank line or a value shown in clear fails
  // here.
  EXPECT_EQ(Report("正在检测服务状态...\r\n产品服务未能正常启动，请联系我们处理\r\n", logs),
            "Vellumo 诊断报告\r\n"
            "生成时间: 2026-12-16 19:45:02\r\n"
            "\r\n== Windows ==\r\n"
            "版本: Windows 11 (10.0.22631)\r\n"
            "64 位系统: 是\r\n"
            "\r\n== 安装 ==\r\n"
            "安装目录: " + folder.Path() + "\r\n"
            "注册表 HKEY_CURRENT_USER\\SOFTWARE\\Vellumo:\r\n"
            "  Path = " + folder.Path() + "\r\n"
            "  AppServiceName = VellumoTomcat\r\n"
            "  ProxyPassword = ******\r\n"
            "  checkmem = 1\r\n"
            "程序:\r\n"
            "  VellumoAppServiceSetup.exe: 未找到\r\n"
            "  OrvaneSetup.exe: 版本 1.0.0.3\r\n"
            "  QuenloSetup.exe: 无版本信息\r\n"
            "\r\n== 服务 ==\r\n"
            "服务名称: VellumoTomcat\r\n"
            "状态: 已停止\r\n"
            "启动类型: 手动\r\n"
            "上次退出代码: 1067\r\n"
            "端口 8087 正被 nginx.exe (PID 4242) 占用\r\n"
            "\r\n== 上次检测 ==\r\n"
            "正在检测服务状态...\r\n产品服务未能正常启动，请联系我们处理\r\n"
            "\r\n== system.config ==\r\n"
            "路径: " + settings.SystemConfigPath() + "\r\n"
            "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8087\r\nproductName=产品\r\n"
            "http.proxyUsername=******\r\nhttp.proxyPassword=******\r\n"
            "\r\n== webpage.config ==\r\n"
            "路径: " + settings.WebpageConfigPath() + "\r\n"
            "[vellumo]\r\nproductName=产品\r\nstype=normal\r\nuserToken=******\r\n"
            "\r\n== 日志文件 ==\r\n"
            "catalina.2026-12-16.log  123456 字节  2026-12-16 09:30:58  取自 logsbak 中的副本\r\n"
            "localhost.2026-12-16.log  0 字节  2026-12-15 23:00:00  取自日志本身\r\n");
  // The key is asked for without its root; HKEY_CURRENT_USER is only in the report's wording.
  EXPECT_EQ(system.askedKey, "SOFTWARE\\Vellumo");
  EXPECT_EQ(services.asked, std::vector<std::string>{"VellumoTomcat"});
  EXPECT_EQ(portOwners.asked, std::vector<std::uint16_t>{8087});
}

TEST_F(DiagnosticReportTest, SaysWhatCouldNotBeFound) {
  // A default version means that it could not be found out, which gives the text for unknown and
  // no for 64-bit.
  system.windows = {};
  system.keyReadable = false;
  FakeRegistry empty;
  ProductSettings none(empty, ToolConstants());
  const ReportFacts facts = GatherReportFacts(none, {system, services, portOwners}, "");
  const std::string report = Narrow(BuildDiagnosticReport(facts, {}));
  // Searches for pieces instead of comparing the whole. The piece with service name, state and
  // port spans three lines, so it also shows that nothing stands between them.
  for (const char* line : {"版本: 未知\r\n", "64 位系统: 否\r\n", "安装目录: 0\r\n", "  (无法打开)\r\n",
                           "  OrvaneSetup.exe: 未找到\r\n", "服务名称: \r\n状态: 无法查询\r\n端口 : 无法查询\r\n",
                           "本窗口中没有运行过检测\r\n", "路径: 0\\webpage.config\r\n(无法读取)\r\n",
                           "== 日志文件 ==\r\n(无)\r\n"})
    EXPECT_NE(report.find(line), std::string::npos) << line;
  // Without a settings file the port is empty, and the line must say that it could not be queried
  // without a query being made.
  EXPECT_TRUE(portOwners.asked.empty()) << "no port to ask";
}

TEST_F(DiagnosticReportTest, ServiceNotInstalledAndNobodyListening) {
  folder.Write(kSystemConfig, "[vellumo]\r\nlocalPort=80\r\n");
  services.answer = {ServiceFacts::Kind::NotInstalled, 0, 0, 0};
  portOwners.answer = {PortOwner::Kind::Nobody, 0, ""};
  const std::string report = Report("", {});
  // The port line follows the state directly: a service that is not installed has no start type or
  // exit code to list.
  EXPECT_NE(report.find("状态: 未安装\r\n端口 80 没有程序在监听\r\n"), std::string::npos) << report;
}

TEST_F(DiagnosticReportTest, IsUtf8SoThatChineseReadsInAnyEditor) {
  services.answer = {ServiceFacts::Kind::Installed, kServiceRunning, kServiceAutoStart, 0};
  const ReportFacts facts = GatherReportFacts(settings, {system, services, portOwners}, "");
  const std::string report = BuildDiagnosticReport(facts, {});
  // Looks at the raw bytes, without the conversion helper. After the 3-byte mark come 8 bytes for
  // "Vellumo ", 4 characters of 3 bytes each and the line end: 8 + 12 + 2 = 22.
  EXPECT_EQ(report.substr(0, 3 + 22), "\xEF\xBB\xBF" + Utf8(u8"Vellumo 诊断报告\r\n"));
  EXPECT_NE(report.find(Utf8(u8"状态: 正在运行\r\n启动类型: 自动\r\n")), std::string::npos);
}

TEST_F(DiagnosticReportTest, AnOversizedSettingsFileIsShownUpToItsLimit) {
  std::string big = "[vellumo]\r\n";
  while (big.size() <= kMaxReportFileSize) big += "password=secret-value-that-must-not-show\r\n";
  folder.Write(kSystemConfig, big);
  const std::string report = Report("", {});
  EXPECT_EQ(report.find("secret-value"), std::string::npos);
  EXPECT_NE(report.find("(只列出了前 262144 字节)"), std::string::npos);
}

TEST(DiagnosticReportTexts, WindowsVersionsAndStamps) {
  EXPECT_EQ(WindowsVersionText({true, 10, 0, 19045, false}), "Windows 10 (10.0.19045)");
  // Build 22000 is the first that counts as Windows 11; below it the same 10.0 is Windows 10.
  EXPECT_EQ(WindowsVersionText({true, 10, 0, 22000, true}), "Windows 11 (10.0.22000)");
  EXPECT_EQ(WindowsVersionText({true, 6, 1, 7601, true}), "Windows 7 (6.1.7601)");
  // A version with no name in the table still shows its numbers.
  EXPECT_EQ(WindowsVersionText({true, 11, 2, 1, true}), "Windows (11.2.1)");
  // The latest year the format can hold, 1980 + 127. Seconds are halved when stored, so 59 becomes
  // 29 and reads back as 58.
  EXPECT_EQ(DosDateTimeText(ToDosDateTime(2107, 12, 31, 23, 59, 59)), "2107-12-31 23:59:58");
  // A default stamp is the format's first day, not a month and day of zero.
  EXPECT_EQ(DosDateTimeText({}), "1980-01-01 00:00:00");
}

}  // namespace
