// WinHTTP port on Windows. Strings that WinHTTP allocates for the caller are
// released with GlobalFree before a method returns.
#include "win32_winhttp.h"

#include <windows.h>
#include <winhttp.h>

#include "scoped_handle.h"

namespace {

// A string that WinHTTP allocated for its caller.
struct WinHttpStringTraits {
  using Handle = LPWSTR;
  static Handle Invalid() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  // WinHTTP hands these strings over as global memory, so GlobalFree is the matching release; the
  // scoped handle calls it once per string.
  static void Close(Handle h) { GlobalFree(h); }
};
using ScopedWinHttpString = ScopedHandle<WinHttpStringTraits>;

// WinHttpHandle is an integer as wide as a pointer, so the casts in both directions lose nothing.
// A null HINTERNET comes out as 0, which is how a failed open or connect reaches the caller as "no
// handle".
HINTERNET Internet(WinHttpHandle handle) { return reinterpret_cast<HINTERNET>(handle); }
WinHttpHandle Handle(HINTERNET handle) { return reinterpret_cast<WinHttpHandle>(handle); }

// The cast relies on wchar_t being 16 bits wide on Windows, as char16_t is. The pointer belongs to
// `text` and is good only while that string lives unchanged, so it is passed straight into a call
// and never kept.
const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// `length` counts UTF-16 units, not bytes, and leaves out the terminator.
std::u16string Text(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// Takes ownership of a WinHTTP string; absent when WinHTTP gave none.
std::optional<std::u16string> TakeString(LPWSTR raw) {
  // Ownership is taken before the copy is made, so the WinHTTP string is released even if building
  // the copy throws.
  ScopedWinHttpString owned(raw);
  if (!owned.IsValid()) return std::nullopt;
  return Text(owned.Get(), wcslen(owned.Get()));
}

DWORD QueryFlag(HeaderQuery query) {
  switch (query) {
    case HeaderQuery::ContentLength:
      return WINHTTP_QUERY_CONTENT_LENGTH;
    case HeaderQuery::StatusCode:
      return WINHTTP_QUERY_STATUS_CODE;
    case HeaderQuery::StatusText:
      return WINHTTP_QUERY_STATUS_TEXT;
  }
  // Reached only by a value outside the enumeration; the switch has no default.
  return WINHTTP_QUERY_STATUS_CODE;
}

}  // namespace

WinHttpHandle Win32WinHttp::Open(bool async) {
  return Handle(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                            WINHTTP_NO_PROXY_BYPASS, async ? WINHTTP_FLAG_ASYNC : 0));
}

bool Win32WinHttp::GetIEProxyConfigForCurrentUser(IeProxyConfig* config) {
  // Zeroed so that a string WinHTTP does not set stays null and TakeString reports it as absent.
  WINHTTP_CURRENT_USER_IE_PROXY_CONFIG raw = {};
  if (!WinHttpGetIEProxyConfigForCurrentUser(&raw)) return false;
  config->autoDetect = raw.fAutoDetect != FALSE;
  // Each of the three strings passes through TakeString exactly once: leaving one out would leak
  // it, and taking one twice would free it twice. `config` is written only from here on, after the
  // call has succeeded.
  config->autoConfigUrl = TakeString(raw.lpszAutoConfigUrl);
  config->proxy = TakeString(raw.lpszProxy);
  config->proxyBypass = TakeString(raw.lpszProxyBypass);
  return true;
}

bool Win32WinHttp::GetProxyForUrl(WinHttpHandle session, const std::u16string& url,
                                  const std::u16string& autoConfigUrl, ProxyInfo* info) {
  WINHTTP_AUTOPROXY_OPTIONS options = {};
  options.dwFlags = WINHTTP_AUTOPROXY_CONFIG_URL;
  // Must stay 0 while dwFlags asks for the configuration script only; these flags belong to
  // auto-detection.
  options.dwAutoDetectFlags = 0;
  options.lpszAutoConfigUrl = Wide(autoConfigUrl);
  options.fAutoLogonIfChallenged = FALSE;
  WINHTTP_PROXY_INFO raw = {};
  if (!WinHttpGetProxyForUrl(Internet(session), Wide(url), &options, &raw)) return false;
  // The access type in `raw` is not passed on, so the caller tells the outcome only by whether a
  // proxy string is present.
  info->proxy = TakeString(raw.lpszProxy);
  info->proxyBypass = TakeString(raw.lpszProxyBypass);
  return true;
}

bool Win32WinHttp::CrackUrl(const std::u16string& url, CrackedUrl* parts) {
  // Host name and path get 255 characters and their terminator each. The
  // query is split off into a room of its own and not used (the tool's test
  // address has none); a longer query fails the split like a longer path.
  wchar_t host[256] = {};
  wchar_t path[256] = {};
  wchar_t query[1024] = {};
  URL_COMPONENTS components = {};
  // WinHTTP checks the structure size, so it has to be set before the call.
  components.dwStructSize = sizeof components;
  components.lpszHostName = host;
  // The three lengths work both ways: they go in as the room in characters, terminator included,
  // and come back as the characters copied, without it. For an address ending in /a?b=1 the path
  // length comes back as 2 and the query length as 4, because the "?" stays with the query. Each
  // number must match its array above.
  components.dwHostNameLength = 256;
  components.lpszUrlPath = path;
  components.dwUrlPathLength = 256;
  components.lpszExtraInfo = query;
  components.dwExtraInfoLength = 1024;
  if (!WinHttpCrackUrl(Wide(url), static_cast<DWORD>(url.size()), ICU_ESCAPE, &components))
    return false;
  // Only HTTPS is told apart; any other scheme that the split accepts is stored as kSchemeHttp.
  parts->scheme = components.nScheme == INTERNET_SCHEME_HTTPS ? kSchemeHttps : kSchemeHttp;
  parts->hostName = Text(host, components.dwHostNameLength);
  // When the URL names no port, WinHTTP fills in the default of its scheme, 80 or 443.
  parts->port = components.nPort;
  parts->urlPath = Text(path, components.dwUrlPathLength);
  parts->extraInfo = Text(query, components.dwExtraInfoLength);
  return true;
}

WinHttpHandle Win32WinHttp::Connect(WinHttpHandle session, const std::u16string& host,
                                    std::uint16_t port) {
  // This only records the target server; no network traffic happens before the request is sent.
  return Handle(WinHttpConnect(Internet(session), Wide(host), port, 0));
}

WinHttpHandle Win32WinHttp::OpenRequest(WinHttpHandle connection, const std::u16string& verb,
                                        const std::u16string& path, bool secure) {
  // TLS depends on `secure` alone, not on the port: a connection made for port 443 still speaks
  // plain HTTP without the flag.
  return Handle(WinHttpOpenRequest(Internet(connection), Wide(verb), Wide(path), nullptr,
                                   WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                   secure ? WINHTTP_FLAG_SECURE : 0));
}

bool Win32WinHttp::SendRequest(WinHttpHandle request) {
  return WinHttpSendRequest(Internet(request), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0) != FALSE;
}

// Has to follow SendRequest and come before QueryHeaders and ReadData, which work on the response
// it waits for.
bool Win32WinHttp::ReceiveResponse(WinHttpHandle request) {
  return WinHttpReceiveResponse(Internet(request), nullptr) != FALSE;
}

bool Win32WinHttp::QueryHeaders(WinHttpHandle request, HeaderQuery query, std::u16string* text) {
  wchar_t buffer[512] = {};  // 1024 bytes
  // Counted in bytes in both directions: 1024 go in, and on success the length of the text without
  // its terminator comes back. A status code of "200" gives 6, which is divided by 2 to make 3
  // characters.
  DWORD size = sizeof buffer;
  if (!WinHttpQueryHeaders(Internet(request), QueryFlag(query), WINHTTP_HEADER_NAME_BY_INDEX,
                           buffer, &size, WINHTTP_NO_HEADER_INDEX))
    return false;
  *text = Text(buffer, size / sizeof(wchar_t));
  return true;
}

bool Win32WinHttp::ReadData(WinHttpHandle request, char* buffer, std::uint32_t size,
                            std::uint32_t* read) {
  DWORD got = 0;
  // Success with 0 bytes read marks the end of the body, so a reading loop has to look at both the
  // result and `read`.
  const bool ok = WinHttpReadData(Internet(request), buffer, size, &got) != FALSE;
  *read = got;
  return ok;
}

void Win32WinHttp::CloseHandle(WinHttpHandle handle) { WinHttpCloseHandle(Internet(handle)); }
