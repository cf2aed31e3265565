// The diagnostic tool's reduced HTTP client.
#include "diagnostic_http_client.h"

#include "url_normalisation.h"

CDiagnosticHttpClient::CDiagnosticHttpClient(InternetPort& internet, const std::string& agent)
    : m_session(internet, agent) {}

std::string CDiagnosticHttpClient::HttpGet(std::string url, std::string headers) {
  url = RemoveDefaultPort(std::move(url));
  m_nStatusCode = 200;
  // Option failures are not reported; the request goes on with the defaults.
  m_session.SetNumber(kInternetOptionConnectTimeout, 5000);
  m_session.SetNumber(kInternetOptionConnectBackoff, 1000);
  m_session.SetNumber(kInternetOptionConnectRetries, 1);
  m_session.SetProxy(kInternetOpenTypeDirect);
  std::string body;
  if (GetWithoutProxy(m_session, url, headers, &m_nStatusCode, &body)) return body;
  m_nStatusCode = 500;
  return "-10";
}
