// The report's sections, written as narrow text and turned into UTF-8 last.
#include "diagnostic_report.h"

#include <cstdio>

#include "code_pages.h"
#include "config_redaction.h"

namespace {

// Builds the report by passing one ReportText buffer through the Write functions, each of which
// appends its own section from facts gathered beforehand; nothing is queried here.
// BuildDiagnosticReport fixes the order of the sections and converts the whole buffer once, at the
// end. Until then the buffer is treated as GB18030, so a piece already in UTF-8 would come out
// garbled. Facts that could not be obtained get a line saying so instead of being dropped.
constexpr char kLineEnd[] = "\r\n";
// Already UTF-8, so it goes in front after the conversion; inside the buffer it would be decoded
// as GB18030 and lost as a mark.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::uint32_t kFirstWindows11Build = 22000;

class ReportText {
 public:
  void Line(const std::string& text = {}) { text_ += text + kLineEnd; }
  void Section(const std::string& title) {
    // The blank line separates a section from what stands before it; a section that opens an empty
    // buffer gets none.
    if (!text_.empty()) Line();
    Line("== " + title + " ==");
  }
  // Text that may lack its last line end.
  void Block(const std::string& text) {
    text_ += text;
    // Without this the next Line would continue the text's last line. "a\r\nb" gains a line end,
    // "a\r\n" stays as it is, and an empty text adds nothing.
    if (!text.empty() && text.back() != '\n') text_ += kLineEnd;
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Build 21999 of 10.0 gives "Windows 10", build 22000 "Windows 11". A pair not listed, such as
// 6.0, falls through to plain "Windows", and the numbers WindowsVersionText appends still identify
// it.
std::string WindowsName(const WindowsVersion& version) {
  if (version.major == 10 && version.minor == 0)
    return version.build >= kFirstWindows11Build ? "Windows 11" : "Windows 10";
  if (version.major == 6 && version.minor == 3) return "Windows 8.1";
  if (version.major == 6 && version.minor == 2) return "Windows 8";
  if (version.major == 6 && version.minor == 1) return "Windows 7";
  return "Windows";
}

void WriteWindows(ReportText& report, const WindowsVersion& windows) {
  report.Section("Windows");
  report.Line("版本: " + WindowsVersionText(windows));
  report.Line(std::string("64 位系统: ") + (windows.is64Bit ? "是" : "否"));
}

void WriteInstallation(ReportText& report, const ReportFacts& facts) {
  report.Section("安装");
  report.Line("安装目录: " + facts.installFolder);
  report.Line("注册表 HKEY_CURRENT_USER\\" + facts.registryKey + ":");
  if (!facts.registryRead) report.Line("  (无法打开)");
  // The name alone decides whether a value is hidden. The name itself is still printed, so the
  // reader can tell that the value exists.
  for (const RegistryValueText& value : facts.registryValues)
    report.Line("  " + value.name + " = " + (IsSecretName(value.name) ? kRedactedValue : value.text));
  report.Line("程序:");
  for (const ProgramFile& program : facts.programs) {
    // The order of the tests matters: a program that was not found has an empty version too, and
    // would otherwise be reported as lacking version information.
    const std::string state = !program.found            ? "未找到"
                              : program.version.empty() ? "无版本信息"
                                                        : "版本 " + program.version;
    report.Line("  " + program.name + ": " + state);
  }
}

std::string ServiceStateText(const ServiceFacts& service) {
  switch (service.kind) {
    case ServiceFacts::Kind::Unknown:
      return "无法查询";
    case ServiceFacts::Kind::NotInstalled:
      return "未安装";
    case ServiceFacts::Kind::Installed:
      return ServiceStateName(service.state);
  }
  return {};
}

void WriteService(ReportText& report, const ReportFacts& facts) {
  report.Section("服务");
  report.Line("服务名称: " + facts.serviceName);
  report.Line("状态: " + ServiceStateText(facts.service));
  // The start type and exit code describe an installed service, so for the other kinds they are
  // left out instead of being printed as defaults.
  if (facts.service.kind == ServiceFacts::Kind::Installed) {
    const std::string startType = StartTypeName(facts.service.startType);
    // A start type without a name is shown as its number, so the line is not left blank.
    report.Line("启动类型: " +
                (startType.empty() ? std::to_string(facts.service.startType) : startType));
    report.Line("上次退出代码: " + std::to_string(facts.service.exitCode));
  }
  // The line is empty for an Unknown owner. That covers a setting that is no port, such as "abc",
  // as well as a failed query; the raw setting is then printed.
  const std::string owner = PortOwnerLine(facts.localPort, facts.portOwner);
  report.Line(owner.empty() ? "端口 " + facts.localPort + ": 无法查询" : owner);
}

void WriteCheckLog(ReportText& report, const std::string& checkLog) {
  report.Section("上次检测");
  if (checkLog.empty())
    report.Line("本窗口中没有运行过检测");
  else
    report.Block(checkLog);
}

void WriteSettingsFile(ReportText& report, const std::string& title, const ReportFile& file) {
  report.Section(title);
  // Written before the read check, so a file that could not be read still shows where it was
  // looked for.
  report.Line("路径: " + file.path);
  if (!file.read) {
    report.Line("(无法读取)");
    return;
  }
  report.Block(RedactConfigText(file.text));
  // Counts the bytes taken from the file before redaction, so the text printed above can differ in
  // length.
  if (file.cut) report.Line("(只列出了前 " + std::to_string(file.text.size()) + " 字节)");
}

void WriteLogs(ReportText& report, const std::vector<PackedLog>& logs) {
  report.Section("日志文件");
  if (logs.empty()) report.Line("(无)");
  for (const PackedLog& log : logs)
    report.Line(log.name + "  " + std::to_string(log.size) + " 字节  " +
                DosDateTimeText(log.modified) + "  " +
                (log.fromBackup ? "取自 logsbak 中的副本" : "取自日志本身"));
}

}  // namespace

std::string WindowsVersionText(const WindowsVersion& version) {
  if (!version.known) return "未知";
  return WindowsName(version) + " (" + std::to_string(version.major) + "." +
         std::to_string(version.minor) + "." + std::to_string(version.build) + ")";
}

std::string DosDateTimeText(DosDateTime stamp) {
  // The date packs years since 1980, month and day into 7, 4 and 5 bits; the time packs hours,
  // minutes and two-second units into 5, 6 and 5. Date 0x5A21 gives 45, 1, 1, so 2025-01-01; time
  // 0x6B2F gives 13, 25, 15, so 13:25:30. The text takes 19 characters and its terminator.
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", 1980 + (stamp.date >> 9),
                (stamp.date >> 5) & 15, stamp.date & 31, stamp.time >> 11, (stamp.time >> 5) & 63,
                (stamp.time & 31) * 2);
  return text;
}

std::string BuildDiagnosticReport(const ReportFacts& facts, const std::vector<PackedLog>& logs) {
  ReportText report;
  report.Line("Vellumo 诊断报告");
  report.Line("生成时间: " + facts.madeAt);
  WriteWindows(report, facts.windows);
  WriteInstallation(report, facts);
  WriteService(report, facts);
  WriteCheckLog(report, facts.checkLog);
  WriteSettingsFile(report, "system.config", facts.systemConfig);
  WriteSettingsFile(report, "webpage.config", facts.webpageConfig);
  WriteLogs(report, logs);
  // The narrow texts are the system's code page; GB18030 holds all of it.
  return kByteOrderMark + FromUtf16(ToUtf16(report.Text(), CodePage::Gb18030), CodePage::Utf8);
}
