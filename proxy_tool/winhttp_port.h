// WinHTTP port: the WinHttpXxx calls of the proxy tool, one method per call,
// with the flags the tool uses fixed in the method's contract. Texts cross
// the port as UTF-16, as WinHTTP has them. Every handle that Open, Connect or
// OpenRequest returns is closed with CloseHandle; 0 is no handle. Strings that
// WinHTTP allocates are released inside the port before a method returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

using WinHttpHandle = std::uintptr_t;

// WinHttpGetIEProxyConfigForCurrentUser's answer; a string the browser
// settings do not hold is absent (a null pointer in WinHTTP).
struct IeProxyConfig {
  bool autoDetect = false;
  std::optional<std::u16string> autoConfigUrl;
  std::optional<std::u16string> proxy;
  std::optional<std::u16string> proxyBypass;
};

// WinHttpGetProxyForUrl's answer.
struct ProxyInfo {
  std::optional<std::u16string> proxy;
  std::optional<std::u16string> proxyBypass;
};

inline constexpr int kSchemeHttp = 1;   // INTERNET_SCHEME_HTTP
inline constexpr int kSchemeHttps = 2;  // INTERNET_SCHEME_HTTPS

// WinHttpCrackUrl's parts. The host name and the path each have room for 255
// characters; the query ("extra info") is split off.
struct CrackedUrl {
  int scheme = 0;
  std::u16string hostName;
  std::uint16_t port = 0;
  std::u16string urlPath;
  std::u16string extraInfo;
};

enum class HeaderQuery { ContentLength, StatusCode, StatusText };

class WinHttpPort {
 public:
  virtual ~WinHttpPort() = default;

  // WinHttpOpen: no agent name, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, no proxy
  // name, no bypass list; WINHTTP_FLAG_ASYNC when `async`. 0 on failure.
  virtual WinHttpHandle Open(bool async) = 0;
  // WinHttpGetIEProxyConfigForCurrentUser. On failure `config` is untouched.
  virtual bool GetIEProxyConfigForCurrentUser(IeProxyConfig* config) = 0;
  // WinHttpGetProxyForUrl on `session` with WINHTTP_AUTOPROXY_CONFIG_URL, no
  // auto-detect flags, the script at `autoConfigUrl`, no automatic logon.
  // On failure `info` is untouched.
  virtual bool GetProxyForUrl(WinHttpHandle session, const std::u16string& url,
                              const std::u16string& autoConfigUrl, ProxyInfo* info) = 0;
  // WinHttpCrackUrl with ICU_ESCAPE. False when the URL cannot be split or a
  // part does not fit its room; `parts` is then unspecified.
  virtual bool CrackUrl(const std::u16string& url, CrackedUrl* parts) = 0;
  // WinHttpConnect. 0 on failure.
  virtual WinHttpHandle Connect(WinHttpHandle session, const std::u16string& host,
                                std::uint16_t port) = 0;
  // WinHttpOpenRequest: the verb and path, default version, no referrer, no
  // accept types, WINHTTP_FLAG_SECURE when `secure`. 0 on failure.
  virtual WinHttpHandle OpenRequest(WinHttpHandle connection, const std::u16string& verb,
                                    const std::u16string& path, bool secure) = 0;
  // WinHttpSendRequest without extra headers and without a body.
  virtual bool SendRequest(WinHttpHandle request) = 0;
  // WinHttpReceiveResponse.
  virtual bool ReceiveResponse(WinHttpHandle request) = 0;
  // WinHttpQueryHeaders of one header as text into a 1024-byte buffer. False
  // when the header is missing or does not fit; `text` is then untouched.
  virtual bool QueryHeaders(WinHttpHandle request, HeaderQuery query, std::u16string* text) = 0;
  // WinHttpReadData of up to `size` bytes; `read` receives how many came.
  virtual bool ReadData(WinHttpHandle request, char* buffer, std::uint32_t size,
                        std::uint32_t* read) = 0;
  // WinHttpCloseHandle.
  virtual void CloseHandle(WinHttpHandle handle) = 0;
};

// Closes a WinHTTP handle through its port when it goes out of scope.
class ScopedWinHttpHandle {
 public:
  ScopedWinHttpHandle(WinHttpPort& port, WinHttpHandle handle) : port(port), handle(handle) {}
  ~ScopedWinHttpHandle() {
    if (handle != 0) port.CloseHandle(handle);
  }
  ScopedWinHttpHandle(const ScopedWinHttpHandle&) = delete;
  ScopedWinHttpHandle& operator=(const ScopedWinHttpHandle&) = delete;

  explicit operator bool() const { return handle != 0; }
  WinHttpHandle Get() const { return handle; }

 private:
  WinHttpPort& port;
  WinHttpHandle handle;
};
