// Save, then test through the local server's proxy test page.
#include "save_and_test.h"

#include "elevated_save.h"
#include "local_service_test.h"
#include "text_conversion.h"

std::string BuildTestAddress(const std::string& localAddr, const std::string& localPort) {
  std::string url = "http://" + localAddr;
  if (localPort != "80") url += ":" + localPort;
  return url + "/vellumo/html/testproxy.jsp";
}

void SaveAndTest(const ProductSettings& settings, const ProxyFields& fields, WinHttpPort& http,
                 ElevatedSavePort& elevation, const std::function<void(const std::string&)>& show,
                 std::FILE* debugOutput) {
  if (!SaveProxySettingsAsUser(settings, fields, elevation)) {
    show("保存失败");
    return;
  }
  show("保存成功");
  const std::string url = BuildTestAddress(settings.ReadSystemConfig("localAddr"),
                                           settings.ReadSystemConfig("localPort"));
  std::string answer = TestLocalService(http, url, debugOutput);
  Utf8ToGb18030(answer);
  // The answer is shown as the page wrote it; the tool does not judge it.
  show(answer.empty() ? std::string("本地服务无法访问") : answer);
}
