// Nothing secret leaves the machine: the proxy tool's user names and
// passwords, saved into system.config as the proxy tool saves them, appear in
// no entry of the log archive, read back by Python's zipfile.
#include <gtest/gtest.h>

#include <filesystem>

#include "code_pages.h"
#include "diagnostic_report.h"
#include "extract_logs.h"
#include "fake_diagnostic_facts.h"
#include "fake_registry.h"
#include "proxy_settings.h"
#include "temp_folder.h"
#include "zip_readers.h"

namespace {

// Supplies a fixed time and otherwise empty facts, so the report does not depend on the machine
// running the test.
class NoSystemFacts : public SystemFactsPort {
 public:
  std::string LocalTime() override { return "2026-12-16 20:00:00"; }
  WindowsVersion QueryWindowsVersion() override { return {}; }
  bool ReadRegistryValues(const std::string&, std::vector<RegistryValueText>&) override { return false; }
  std::string FileVersion(const std::string&) override { return {}; }
};

// Narrow literals here are GB18030, while the report is UTF-8, so a secret with Chinese characters
// has different bytes in each.
std::string ToUtf8(const std::string& narrow) {
  return FromUtf16(ToUtf16(narrow, CodePage::Gb18030), CodePage::Utf8);
}

// Runs the real chain: the settings are saved to system.config, the report is built from them, the
// logs are packed, and the finished archive is read back by independent programs.
TEST(ArchiveSecretsTest, ProxyUserNamesAndPasswordsAreInNoEntry) {
  TempFolder folder;
  FakeRegistry registry;
  registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
  registry.SetString("SOFTWARE\\Vellumo", "AppServiceName", "VellumoTomcat");
  const ProductSettings settings(registry, ToolConstants());
  folder.Write("apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config",
               "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8087\r\nproductName=产品\r\n");
  folder.Write("apache-tomcat-6.0.16/logs/catalina.2026-12-16.log", "信息: started\r\n");
  // An empty folder of older logs, which must add no entry.
  std::filesystem::create_directories(folder.File("apache-tomcat-6.0.16/logsbak"));

  // The values hold what a key=value file and its conversion could cut or change: equals signs,
  // spaces at both ends, a backslash and Chinese characters.
  ProxyFields fields;
  fields.m_bUseProxy = 1;
  fields.m_strHttpHost = "proxy.example.com";
  fields.m_strHttpPort = "3128";
  fields.m_strHttpUser = "http-user-张三";
  fields.m_strHttpPassword = "http-pass=with equals";
  fields.m_strHttpsHost = "proxy.example.com";
  fields.m_strHttpsPort = "3129";
  fields.m_strHttpsUser = "DOMAIN\\https-user";
  fields.m_strHttpsPassword = " https pass 密码 ";
  fields.m_strSocksHost = "socks.example.com";
  fields.m_strSocksPort = "1080";
  fields.m_strSocksUser = "socks-user";
  fields.m_strSocksPassword = "socks-pass==";
  ASSERT_TRUE(SaveProxySettings(settings, fields));

  FakeServiceFacts services;
  FakePortOwner portOwners;
  NoSystemFacts system;
  const std::string archive = folder.File("out.ykr");
  // ExtractLogs calls this with the list of packed logs, so the report can describe them. The
  // facts are gathered at that moment, after the proxy settings were saved. It captures locals by
  // reference and must not outlive the test.
  const auto report = [&](const std::vector<PackedLog>& logs) {
    return BuildDiagnosticReport(GatherReportFacts(settings, {system, services, portOwners}, ""), logs);
  };
  ASSERT_TRUE(ExtractLogs(settings, *SystemLogFiles(), archive, report));

  const PythonReading reading = ReadWithPython(archive);
  ASSERT_TRUE(reading.ran);
  EXPECT_EQ(reading.testzip, "ok");
  // One entry for the report and one for the catalina log. The test stops on another count, since
  // the entries are indexed below.
  ASSERT_EQ(reading.entries.size(), 2u);
  EXPECT_EQ(reading.entries[0].name, "diagnostic-report.txt");
  // The masked password and the proxy host show that the proxy settings did reach the report;
  // without them the searches below would pass on a report that simply left the section out.
  EXPECT_NE(reading.entries[0].content.find("http.proxyPassword=******"), std::string::npos);
  EXPECT_NE(reading.entries[0].content.find("proxy.example.com"), std::string::npos);
  EXPECT_TRUE(UnzipTestsClean(archive));
  // The secrets as the file holds them, in UTF-8 as the report writes them,
  // and their longest single-byte parts.
  for (const std::string& secret :
       {fields.m_strHttpUser, fields.m_strHttpPassword, fields.m_strHttpsUser,
        fields.m_strHttpsPassword, fields.m_strSocksUser, fields.m_strSocksPassword}) {
    // Looks for each secret both as the GB18030 bytes of the file and as UTF-8, in the log entry
    // as well as in the report.
    for (const std::string& form : {secret, ToUtf8(secret)})
      for (const ReadEntry& entry : reading.entries)
        EXPECT_EQ(entry.content.find(form), std::string::npos) << entry.name << ": " << secret;
  }
  // A secret that was trimmed, split at its equals sign or garbled in conversion would no longer
  // match as a whole. These ASCII parts have the same bytes in both encodings and still find what
  // is left of it.
  for (const char* part : {"http-user", "with equals", "https-user", "https pass", "socks-user",
                           "socks-pass"})
    for (const ReadEntry& entry : reading.entries)
      EXPECT_EQ(entry.content.find(part), std::string::npos) << entry.name << ": " << part;
}

}  // namespace
