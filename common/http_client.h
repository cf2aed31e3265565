// CHttpClient: the service manager's blocking HTTP client over one WinInet
// session, with the proxy rules of the web application's settings.
#pragma once

#include <cstdint>
#include <string>

#include "internet_port.h"
#include "internet_session.h"
#include "product_settings.h"

class CHttpClient {
 public:
  // Opens the session with `agent` as user agent and the system's proxy
  // settings. `internet` and `settings` must outlive the client.
  CHttpClient(InternetPort& internet, const ProductSettings& settings,
              const std::string& agent = "VellumoAppServiceSetup");
  virtual ~CHttpClient() = default;
  CHttpClient(const CHttpClient&) = delete;
  CHttpClient& operator=(const CHttpClient&) = delete;

  // GET of `url`; `headers` (CR LF-terminated lines, or empty) are sent only
  // when no proxy is in play. Returns the body as CR LF lines; on a failure
  // m_nStatusCode is 500 and the result holds the lines read before it.
  std::string HttpGet(std::string url, std::string headers);

  // POST of m_strPostData's bytes as they stand, redirects not followed.
  // Returns the body; on a failure the system's error text with status 404,
  // or, when the system has none, "无法连接到目标服务器" in UTF-8 with status 500.
  std::string HttpPost(std::string url);
  // True when the last HttpPost returned the system's error text, which is
  // in the ANSI code page; any other result is the server's body or the
  // fixed text, both UTF-8.
  bool PostGaveSystemText() const { return postGaveSystemText; }

  std::string m_strPostData;
  // Status of the last request; below 400 counts as success.
  std::int32_t m_nStatusCode = 0;

 private:
  UrlParts SplitUrl(const std::string& url) const;
  bool WantsProxy(const UrlParts& parts) const;
  bool GetThroughProxy(const std::string& url, std::string* body);
  bool Post(const std::string& url, std::string* body, std::uint32_t* error);
  void ApplyProxyCredentials(InternetHandle request) const;
  std::string PostFailure(std::uint32_t error);

  InternetPort& internet;
  const ProductSettings& settings;
  InternetSession m_session;
  bool postGaveSystemText = false;
};
