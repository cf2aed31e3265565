// Browser proxy detection and loading over the WinHTTP port.
#include "browser_proxy.h"

#include "code_pages.h"
#include "proxy_list.h"

bool DetectBrowserProxy(WinHttpPort& http) {
  ScopedWinHttpHandle session(http, http.Open(true));
  IeProxyConfig config;
  if (!http.GetIEProxyConfigForCurrentUser(&config)) return false;
  // Only presence counts: a proxy list or script address that is set but empty still gives true.
  return config.proxy.has_value() || config.autoConfigUrl.has_value();
}

bool LoadBrowserProxy(WinHttpPort& http, ProxyFields& fields) {
  ScopedWinHttpHandle session(http, http.Open(true));
  IeProxyConfig config;
  if (!http.GetIEProxyConfigForCurrentUser(&config)) return false;

  // A proxy list wins over a script: when both are set, the script is never asked.
  if (config.proxy) {
    fields.m_bUseProxy = 1;
    ParseProxyList(FromUtf16(*config.proxy, CodePage::Ansi), fields);
    return true;
  }
  if (!config.autoConfigUrl) {
    fields.m_bUseProxy = 0;
    return true;
  }
  ProxyInfo answer;
  // The flag is set only after the script has answered, so a failure here leaves the fields as
  // they came.
  if (!http.GetProxyForUrl(session.Get(), kProxyQueryUrl, *config.autoConfigUrl, &answer))
    return false;
  fields.m_bUseProxy = 1;
  ParseProxyList(FromUtf16(answer.proxy.value_or(u""), CodePage::Ansi), fields);
  return true;
}
