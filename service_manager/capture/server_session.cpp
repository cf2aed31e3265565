// The session cookie JSESSIONID: reading it from a cookie string, setting and
// clearing it in WinInet's cookie store.
#include "server_session.h"

#include <algorithm>

#include "internet_session.h"

namespace {

constexpr char kCookieName[] = "JSESSIONID";
constexpr char kAgent[] = "VellumoAppServiceSetup";

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string PercentEncoded(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0x0F];
    }
  }
  return encoded;
}

// The WinInet session is opened only to be held while the cookie is set.
void SetSessionCookie(InternetPort& internet, const ProductSettings& settings, const std::string& value) {
  InternetSession session(internet, kAgent);
  // The result is not looked at: a refused cookie shows later as the login page.
  internet.SetCookie(SessionCookieUrl(settings), kCookieName, value);
}

}  // namespace

std::string GetCookieValue(const std::string& cookies, const std::string& name) {
  const std::size_t found = cookies.find(name);
  if (found == std::string::npos) return {};
  const std::size_t from = found + 2;
  if (from > cookies.size()) return {};
  const std::size_t equals = cookies.find('=', from);
  if (equals == std::string::npos) return {};
  const std::size_t semicolon = cookies.find(';', from);
  if (semicolon != std::string::npos && semicolon < equals) return {};
  std::string value = cookies.substr(equals + 1, semicolon == std::string::npos ? std::string::npos
                                                                               : semicolon - equals - 1);
  // A toolbar that ends every line of its block ends the cookie line with
  // CR LF too; a line break is never part of a session id.
  value.erase(std::min(value.find_first_of("\r\n"), value.size()));
  return value;
}

std::string SessionCookieUrl(const ProductSettings& settings) {
  return "http://" + settings.ReadWebpageConfig("path1") + "/vellumo/";
}

std::string SessionBearingUrl(const ProductSettings& settings, const std::string& pagePath,
                              const std::string& sessionId) {
  return "http://" + settings.ReadWebpageConfig("path1") + pagePath + ";jsessionid=" +
         PercentEncoded(sessionId);
}

void ApplySessionCookie(InternetPort& internet, const ProductSettings& settings,
                        const std::string& cookies, std::string& sessionId) {
  std::string value = GetCookieValue(cookies, kCookieName);
  SetSessionCookie(internet, settings, value);
  sessionId = std::move(value);
}

void ClearSession(InternetPort& internet, const ProductSettings& settings, std::string& sessionId) {
  SetSessionCookie(internet, settings, "");
  sessionId.clear();
  settings.SetSaveAutomatically("0");
}
