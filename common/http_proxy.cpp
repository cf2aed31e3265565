// Proxy decision and proxy texts of the HTTP client.
#include "http_proxy.h"

#include "base64.h"

// Decides from the host's text and a setting whether a request takes the proxy, and builds the
// proxy's texts; the builders do not consult that decision themselves.
bool IsPrivateNetworkHost(const std::string& host) {
  for (const char* prefix : {"192.168", "169.254", "10.0.", "172.16."})
    if (host.starts_with(prefix)) return true;
  return false;
}

bool UsesProxy(const std::string& host, const std::string& enableProxy) {
  return !IsPrivateNetworkHost(host) && enableProxy == "true";
}

std::optional<std::string> BuildProxyList(const std::string& addr, const std::string& port) {
  std::string list = addr + ":" + port;
  if (list.size() > kMaxProxyText) return std::nullopt;
  return list;
}

std::string BuildProxyHeaders(const std::string& user, const std::string& password) {
  std::string headers = "Accept: */*\r\n";
  const std::string joined = user + ":" + password;
  // The limit counts the bytes before encoding: 255 still pass and become 340 Base64 characters.
  if (!user.empty() && joined.size() <= kMaxBasicCredentials)
    headers += "Proxy-authorization: Basic " + Base64Encode(joined);
  // This ends the credentials line or, when none was added, leaves an empty line after Accept.
  return headers + "\r\n";
}
