// Internet port: the WinInet calls the HTTP clients make, one method per call,
// with WinInet's own flag and option values. A failed call returns false (or
// the handle 0) and LastError() then gives the WinInet error code.
#pragma once

#include <cstdint>
#include <string>

// An opened WinInet handle (session, connection or request); 0 is none.
using InternetHandle = std::uintptr_t;

// Access types of InternetOpen and of the proxy option.
inline constexpr std::uint32_t kInternetOpenTypePreconfig = 0;  // the system's proxy settings
inline constexpr std::uint32_t kInternetOpenTypeDirect = 1;
inline constexpr std::uint32_t kInternetOpenTypeProxy = 3;

// Options of InternetSetOption.
inline constexpr std::uint32_t kInternetOptionConnectTimeout = 2;
inline constexpr std::uint32_t kInternetOptionConnectRetries = 3;
inline constexpr std::uint32_t kInternetOptionConnectBackoff = 4;
inline constexpr std::uint32_t kInternetOptionProxy = 38;
inline constexpr std::uint32_t kInternetOptionProxyUsername = 43;
inline constexpr std::uint32_t kInternetOptionProxyPassword = 44;

// Request flags, header modifiers and the HTTP service of InternetConnect.
inline constexpr std::uint32_t kInternetFlagExistingConnect = 0x20000000;
inline constexpr std::uint32_t kInternetFlagNoAutoRedirect = 0x00200000;
inline constexpr std::uint32_t kHttpAddreqFlagAddIfNew = 0x10000000;
inline constexpr std::uint32_t kInternetServiceHttp = 3;

// Error codes the clients report themselves or test against.
inline constexpr std::uint32_t kErrorInternetCannotConnect = 12029;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;

// The parts of a URL that InternetCrackUrl gives.
struct UrlParts {
  std::string host;
  std::uint16_t port = 0;
  std::string object;  // path and query ("extra info") together
};

class InternetPort {
 public:
  virtual ~InternetPort() = default;

  // InternetOpenA(agent, accessType, no proxy name, no bypass list, no flags).
  // The session handle, or 0.
  virtual InternetHandle Open(const std::string& agent, std::uint32_t accessType) = 0;

  // InternetSetOptionA(INTERNET_OPTION_PROXY) with an INTERNET_PROXY_INFO of
  // the access type, the proxy list (empty text: none) and no bypass list.
  virtual bool SetProxyOption(InternetHandle handle, std::uint32_t accessType,
                              const std::string& proxyList) = 0;
  // InternetSetOptionA with a DWORD value (connect time-out, retries, back-off).
  virtual bool SetNumberOption(InternetHandle handle, std::uint32_t option, std::uint32_t value) = 0;
  // InternetSetOptionA with a text (proxy user name, proxy password); the
  // length given is the text's length including its terminating zero.
  virtual bool SetTextOption(InternetHandle handle, std::uint32_t option, const std::string& text) = 0;

  // InternetCrackUrlA. False when the URL cannot be split; `parts` is then untouched.
  virtual bool CrackUrl(const std::string& url, UrlParts* parts) = 0;

  // InternetOpenUrlA(session, url, headers, flags, context): opens and sends a
  // GET. Empty `headers` passes none. The request handle, or 0.
  virtual InternetHandle OpenUrl(InternetHandle session, const std::string& url,
                                 const std::string& headers, std::uint32_t flags,
                                 std::uintptr_t context) = 0;
  // InternetConnectA(session, host, port, no user, no password, service, no
  // flags, context). The connection handle, or 0.
  virtual InternetHandle Connect(InternetHandle session, const std::string& host,
                                 std::uint16_t port, std::uint32_t service,
                                 std::uintptr_t context) = 0;
  // HttpOpenRequestA(connection, verb, object, version, no referrer, no accept
  // types, flags, context). The request handle, or 0.
  virtual InternetHandle OpenRequest(InternetHandle connection, const std::string& verb,
                                     const std::string& object, const std::string& version,
                                     std::uint32_t flags, std::uintptr_t context) = 0;
  // HttpAddRequestHeadersA with the header line(s) and modifiers.
  virtual bool AddRequestHeaders(InternetHandle request, const std::string& headers,
                                 std::uint32_t modifiers) = 0;
  // HttpSendRequestA with extra headers (empty: none) and the body's bytes as
  // they stand, without a terminating zero (empty: no body).
  virtual bool SendRequest(InternetHandle request, const std::string& headers,
                           const std::string& body) = 0;
  // HttpQueryInfoA(HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER).
  // `status` is untouched on failure.
  virtual bool QueryStatusCode(InternetHandle request, std::int32_t* status) = 0;
  // InternetReadFile: up to `size` bytes into `buffer`; true with *read == 0
  // is the end of the body.
  virtual bool ReadFile(InternetHandle request, char* buffer, std::uint32_t size,
                        std::uint32_t* read) = 0;
  // InternetCloseHandle.
  virtual void CloseHandle(InternetHandle handle) = 0;
  // InternetSetCookieA(url, name, data) in the process-wide cookie store,
  // without an expiry date (a session cookie). False when it was refused.
  virtual bool SetCookie(const std::string& url, const std::string& name,
                         const std::string& data) = 0;

  // GetLastError() right after a failed call.
  virtual std::uint32_t LastError() = 0;
  // The system's message for a WinInet error code in the ANSI code page, as
  // the system gives it (line end included), at most 1023 bytes. Empty text
  // when the system has no message for it.
  virtual std::string ErrorText(std::uint32_t error) = 0;
};
