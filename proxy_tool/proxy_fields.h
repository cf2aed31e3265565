// The proxy tool's field set: whether a proxy is used and host, port, user
// name and password for http, https and socks, as the dialog edits them.
#pragma once

#include <string>

struct ProxyFields {
  int m_bUseProxy = 0;
  std::string m_strHttpHost;
  std::string m_strHttpsHost;
  std::string m_strSocksHost;
  std::string m_strHttpPort;  // ports are text, never checked as numbers
  std::string m_strHttpUser;
  std::string m_strHttpPassword;
  std::string m_strHttpsPort;
  std::string m_strHttpsUser;
  std::string m_strHttpsPassword;
  std::string m_strSocksPort;
  std::string m_strSocksUser;
  std::string m_strSocksPassword;
  // Set before the dialog opens: started with "loadie" and the browser names a proxy.
  int m_bLoadedFromBrowser = 0;
};
