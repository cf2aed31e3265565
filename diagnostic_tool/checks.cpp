// The check sequence and its lines.
#include "checks.h"

#include "check_lines.h"
#include "diagnostic_http_client.h"

// Runs the check as one sequence on the caller's thread and reports each step through CheckPage.
// RunChecks asks for the service first, then for the communication, and turns to ExplainFailure
// when either is not in order. The functions share nothing but the context, which holds
// references, so the objects behind it must outlive the run.
std::string BusyAnimationPath(const ProductSettings& settings) {
  return settings.GetInstallFolder() + settings.Constants().tomcatFolder +
         "\\webapps\\vellumo\\html\\image\\jindutiao.gif";
}

void RunChecks(CheckPage& page, const CheckContext& context) {
  page.StartBusyAnimation(BusyAnimationPath(context.settings));
  const bool running = CheckService(page, context);
  // A stopped service short-circuits the test, so the test page is not asked. With a running
  // service and status "-3", ExplainFailure gets true and looks at the port only.
  if (!running || CheckCommunication(page, context) != "0") ExplainFailure(page, context, running);
  page.StopBusyAnimation();
}

bool CheckService(CheckPage& page, const CheckContext& context) {
  const std::string serviceName = context.settings.GetAppSetting("AppServiceName");
  page.AppendCheckLine("正在检测服务状态...");
  // The port refuses names longer than the 63 characters the name's buffer holds.
  const bool running = context.services.QueryServiceRunning(serviceName);
  const std::string productName = context.settings.ReadSystemConfig("productName");
  page.AppendCheckLine(productName +
                       (running ? "服务状态正常！" : "服务未能正常启动，请联系我们处理"));
  page.AppendCheckLine(kSeparatorLine);
  return running;
}

std::string CheckCommunication(CheckPage& page, const CheckContext& context) {
  page.AppendCheckLine("正在检测和服务器端的通讯状态...");
  const std::string url = BuildTestUrl(context.settings.ReadSystemConfig("localAddr"),
                                       context.settings.ReadSystemConfig("localPort"));
  CDiagnosticHttpClient client(context.internet);
  // Trimming lets an answer like "\r\n0\r\n" equal the "0" that RunChecks tests for.
  const std::string status = TrimStatus(client.HttpGet(url, ""));
  page.AppendCheckLine(StatusLine(status));
  const std::string productName = context.settings.ReadSystemConfig("productName");
  for (const std::string& line : VerdictLines(status, productName)) page.AppendCheckLine(line);
  // The whole trimmed status goes back, not the shortened form StatusLine shows.
  return status;
}

void ExplainFailure(CheckPage& page, const CheckContext& context, bool serviceRunning) {
  const std::string localPort = context.settings.ReadSystemConfig("localPort");
  const std::string owner = PortOwnerLine(localPort, QueryPortOwner(context.portOwners, localPort));
  if (!owner.empty()) page.AppendCheckLine(owner);
  // The service's exit code and start type explain only a service that is not running.
  if (serviceRunning) return;
  const std::string serviceName = context.settings.GetAppSetting("AppServiceName");
  const std::string facts = ServiceFactsLine(context.serviceFacts.QueryServiceFacts(serviceName));
  if (!facts.empty()) page.AppendCheckLine(facts);
}
