// The service manager's HTTP client: GET with or without the proxy, POST of a
// form-encoded body.
#include "http_client.h"

#include "http_proxy.h"
#include "text_conversion.h"
#include "url_normalisation.h"

CHttpClient::CHttpClient(InternetPort& internet, const ProductSettings& settings,
                         const std::string& agent)
    : internet(internet), settings(settings), m_session(internet, agent) {}

std::string CHttpClient::HttpGet(std::string url, std::string headers) {
  url = RemoveDefaultPort(std::move(url));
  m_nStatusCode = 200;
  std::string body;
  const bool done = WantsProxy(SplitUrl(url))
                        ? GetThroughProxy(url, &body)
                        : GetWithoutProxy(m_session, url, headers, &m_nStatusCode, &body);
  if (!done) m_nStatusCode = 500;
  return body;
}

std::string CHttpClient::HttpPost(std::string url) {
  url = RemoveDefaultPort(std::move(url));
  m_nStatusCode = 200;
  postGaveSystemText = false;
  std::string body;
  std::uint32_t error = 0;
  if (Post(url, &body, &error)) return body;
  return PostFailure(error);
}

// A URL that cannot be split has an empty host; the request then fails in WinInet.
UrlParts CHttpClient::SplitUrl(const std::string& url) const {
  UrlParts parts;
  internet.CrackUrl(url, &parts);
  return parts;
}

bool CHttpClient::WantsProxy(const UrlParts& parts) const {
  return UsesProxy(parts.host, settings.ReadSystemConfig("enableProxy"));
}

bool CHttpClient::GetThroughProxy(const std::string& url, std::string* body) {
  // An over-long proxy list names no proxy: no list is set and the request
  // goes out with the session's proxy option as it stands.
  if (const auto list = BuildProxyList(settings.ReadSystemConfig("addr"),
                                       settings.ReadSystemConfig("port")))
    m_session.SetProxy(kInternetOpenTypeProxy, *list);
  const std::string headers = BuildProxyHeaders(settings.ReadSystemConfig("proxyusername"),
                                                settings.ReadSystemConfig("proxypassword"));
  std::uint32_t error = 0;
  InternetHandleOwner request(internet, m_session.OpenUrl(url, headers, &error));
  if (!request.IsValid()) return false;
  ApplyProxyCredentials(request.Get());
  // The request is sent once more so that the credentials just set take effect.
  if (!internet.SendRequest(request.Get(), "", "")) return false;
  return ReadResponse(internet, request.Get(), &m_nStatusCode, body, &error);
}

bool CHttpClient::Post(const std::string& url, std::string* body, std::uint32_t* error) {
  const UrlParts parts = SplitUrl(url);
  if (!m_session.IsOpen()) {
    *error = kErrorInvalidHandle;
    return false;
  }
  InternetHandleOwner connection(internet, internet.Connect(m_session.Handle(), parts.host, parts.port,
                                                            kInternetServiceHttp, kRequestContext));
  if (!connection.IsValid()) {
    *error = internet.LastError();
    return false;
  }
  InternetHandleOwner request(
      internet, internet.OpenRequest(connection.Get(), "POST", parts.object, "HTTP/1.1",
                                     kInternetFlagExistingConnect | kInternetFlagNoAutoRedirect,
                                     kRequestContext));
  if (!request.IsValid()) {
    *error = internet.LastError();
    return false;
  }
  if (WantsProxy(parts))
    ApplyProxyCredentials(request.Get());
  else
    m_session.SetProxy(kInternetOpenTypeDirect);
  // A header that cannot be added does not stop the request.
  internet.AddRequestHeaders(request.Get(), "Content-Type:   application/x-www-form-urlencoded",
                             kHttpAddreqFlagAddIfNew);
  internet.AddRequestHeaders(request.Get(), "Accept:   */*", kHttpAddreqFlagAddIfNew);
  if (!internet.SendRequest(request.Get(), "", m_strPostData)) {
    *error = internet.LastError();
    return false;
  }
  return ReadResponse(internet, request.Get(), &m_nStatusCode, body, error);
}

// The outcome of these option calls is not reported; the request goes on.
void CHttpClient::ApplyProxyCredentials(InternetHandle request) const {
  const std::string user = settings.ReadSystemConfig("http:proxyUsername");
  const std::string password = settings.ReadSystemConfig("http:proxyPassword");
  if (!m_session.SetProxy(kInternetOpenTypePreconfig)) return;
  // Credentials longer than their limit are not used (a user without its
  // password could not log in either): the request goes on without them.
  if (user.empty() || user.size() > kMaxProxyText || password.size() > kMaxProxyText) return;
  if (!internet.SetTextOption(request, kInternetOptionProxyUsername, user)) return;
  internet.SetTextOption(request, kInternetOptionProxyPassword, password);
}

std::string CHttpClient::PostFailure(std::uint32_t error) {
  std::string text = error != 0 ? internet.ErrorText(error) : std::string();
  if (!text.empty()) {
    m_nStatusCode = 404;
    postGaveSystemText = true;
    return text;
  }
  // Callers judge success by the status alone, so a failure must not leave
  // 200 or a status already read behind: it is reported as 500.
  m_nStatusCode = 500;
  std::string message = "无法连接到目标服务器";
  Gb18030ToUtf8(message);
  return message;
}
