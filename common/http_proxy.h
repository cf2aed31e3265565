// The proxy rules of the service manager's HTTP client: when a request goes
// through the proxy, and the texts handed to WinInet for it.
#pragma once

#include <optional>
#include <string>

// Limits of the texts assembled for the proxy, terminator not counted: the
// proxy list and each WinInet credential, and the joined "user:password"
// before it is Base64-encoded.
inline constexpr std::size_t kMaxProxyText = 1023;
inline constexpr std::size_t kMaxBasicCredentials = 255;

// True for hosts of the private networks that never go through the proxy:
// names beginning with "192.168", "169.254", "10.0." or "172.16.".
bool IsPrivateNetworkHost(const std::string& host);

// The proxy decision: never for private hosts, otherwise exactly when the
// enableProxy setting is "true" (case-sensitive, untrimmed).
bool UsesProxy(const std::string& host, const std::string& enableProxy);

// "addr:port". No list (nullopt) when it is longer than kMaxProxyText: an
// address that long names no proxy, and no list is set then.
std::optional<std::string> BuildProxyList(const std::string& addr, const std::string& port);

// Header block of a proxied GET: "Accept: */*\r\n", then, when `user` is not
// empty, "Proxy-authorization: Basic " and the Base64 of "user:password",
// then "\r\n". A joined "user:password" longer than kMaxBasicCredentials is
// not sent: the block is then the one without a user.
std::string BuildProxyHeaders(const std::string& user, const std::string& password);
