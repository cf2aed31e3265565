// The check sequence and its lines.
#include "checks.h"

#include "check_lines.h"
#include "diagnostic_http_client.h"

namespace {

// The service name's buffer holds 63 characters and its terminator.
constexpr std::size_t kMaxServiceName = 63;

}  // namespace

std::string BusyAnimationPath(const ProductSettings& settings) {
  return settings.GetInstallFolder() + settings.Constants().tomcatFolder +
         "\\webapps\\vellumo\\html\\image\\jindutiao.gif";
}

void RunChecks(CheckPage& page, const CheckContext& context) {
  page.StartBusyAnimation(BusyAnimationPath(context.settings));
  if (CheckService(page, context)) CheckCommunication(page, context);
  page.StopBusyAnimation();
}

bool CheckService(CheckPage& page, const CheckContext& context) {
  const std::string serviceName = context.settings.GetAppSetting("AppServiceName");
  page.AppendCheckLine("正在检测服务状态...");
  // A longer name is refused rather than cut: a cut name could name another
  // service, whose state would be reported as this one's.
  const bool running = !serviceName.empty() && serviceName.size() <= kMaxServiceName &&
                       context.queryServiceRunning(serviceName);
  const std::string productName = context.settings.ReadSystemConfig("productName");
  page.AppendCheckLine(productName +
                       (running ? "服务状态正常！" : "服务未能正常启动，请联系我们处理"));
  page.AppendCheckLine(kSeparatorLine);
  return running;
}

void CheckCommunication(CheckPage& page, const CheckContext& context) {
  page.AppendCheckLine("正在检测和服务器端的通讯状态...");
  const std::string url = BuildTestUrl(context.settings.ReadSystemConfig("localAddr"),
                                       context.settings.ReadSystemConfig("localPort"));
  CDiagnosticHttpClient client(context.internet);
  const std::string status = TrimStatus(client.HttpGet(url, ""));
  page.AppendCheckLine(StatusLine(status));
  const std::string productName = context.settings.ReadSystemConfig("productName");
  for (const std::string& line : VerdictLines(status, productName)) page.AppendCheckLine(line);
}
