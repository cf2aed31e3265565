// Internet port on Windows.
#include "wininet_session.h"

#include <windows.h>
#include <wininet.h>

#include "text_conversion.h"

namespace {

// The system's messages are taken into a buffer of this size, terminator included.
constexpr std::size_t kErrorTextBuffer = 1024;

HINTERNET ToHinternet(InternetHandle handle) { return reinterpret_cast<HINTERNET>(handle); }
// A failed call's null handle passes through the cast, so callers detect failure from the returned
// value.
InternetHandle FromHinternet(HINTERNET handle) { return reinterpret_cast<InternetHandle>(handle); }

// Empty text is passed as no text at all.
const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

std::string Part(const char* text, DWORD length) {
  // WinInet's pointers lead into the middle of the URL, where no terminator ends a part, so the
  // length decides. The null test is needed because a std::string cannot be built from a null
  // pointer.
  return text ? std::string(text, length) : std::string();
}

// FormatMessageA from `source` (a module, or the system's table when null).
std::string FormatFrom(HMODULE source, DWORD error) {
  char* message = nullptr;
  // IGNORE_INSERTS leaves placeholders such as %1 as they are; no arguments are passed that could
  // fill them.
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                      (source ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM);
  // With ALLOCATE_BUFFER the function stores the address of its own buffer in `message`, hence the
  // pointer to a pointer cast to char*. That buffer must go back through LocalFree, after the text
  // is copied.
  const DWORD length = FormatMessageA(flags, source, error, 0, reinterpret_cast<char*>(&message),
                                      0, nullptr);
  std::string text = length ? std::string(message, length) : std::string();
  if (message) LocalFree(message);
  return text;
}

}  // namespace

InternetHandle Win32Internet::Open(const std::string& agent, std::uint32_t accessType) {
  // Flags of 0 leave out INTERNET_FLAG_ASYNC, so calls on this session and on handles opened under
  // it block until they finish.
  return FromHinternet(InternetOpenA(agent.c_str(), accessType, nullptr, nullptr, 0));
}

bool Win32Internet::SetProxyOption(InternetHandle handle, std::uint32_t accessType,
                                   const std::string& proxyList) {
  INTERNET_PROXY_INFO info{};
  info.dwAccessType = accessType;
  info.lpszProxy = TextOrNull(proxyList);
  info.lpszProxyBypass = nullptr;
  return InternetSetOptionA(ToHinternet(handle), INTERNET_OPTION_PROXY, &info, sizeof info);
}

bool Win32Internet::SetNumberOption(InternetHandle handle, std::uint32_t option, std::uint32_t value) {
  DWORD number = value;
  // The option is handed over as the address and size of a DWORD, so this suits only options that
  // take a number of that size.
  return InternetSetOptionA(ToHinternet(handle), option, &number, sizeof number);
}

bool Win32Internet::SetTextOption(InternetHandle handle, std::uint32_t option, const std::string& text) {
  // The length includes the terminator: "abc" is passed as 4.
  return InternetSetOptionA(ToHinternet(handle), option, const_cast<char*>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1));
}

// Lengths of 1 with no buffers make WinInet point into the URL itself, so
// no part is cut at a buffer's size.
bool Win32Internet::CrackUrl(const std::string& url, UrlParts* parts) {
  URL_COMPONENTSA components{};
  components.dwStructSize = sizeof components;
  components.dwHostNameLength = 1;
  components.dwUrlPathLength = 1;
  components.dwExtraInfoLength = 1;
  // The scheme, user name and password lengths stay 0 with null pointers, so those parts are not
  // returned. `parts` is left untouched when the URL cannot be split.
  if (!InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &components)) return false;
  parts->host = Part(components.lpszHostName, components.dwHostNameLength);
  // When the URL names no port, WinInet fills in the scheme's default, such as 80 for http.
  parts->port = components.nPort;
  // The query arrives apart from the path and is joined on again, as OpenRequest takes both in one
  // `object`: "/a" and "?b=1" give "/a?b=1".
  parts->object = Part(components.lpszUrlPath, components.dwUrlPathLength) +
                  Part(components.lpszExtraInfo, components.dwExtraInfoLength);
  return true;
}

InternetHandle Win32Internet::OpenUrl(InternetHandle session, const std::string& url,
                                      const std::string& headers, std::uint32_t flags,
                                      std::uintptr_t context) {
  // Does in one call what Connect, OpenRequest and SendRequest do in steps; the handle it returns
  // can go straight to ReadFile.
  return FromHinternet(InternetOpenUrlA(ToHinternet(session), url.c_str(), TextOrNull(headers),
                                        static_cast<DWORD>(headers.size()), flags, context));
}

InternetHandle Win32Internet::Connect(InternetHandle session, const std::string& host,
                                      std::uint16_t port, std::uint32_t service,
                                      std::uintptr_t context) {
  // For HTTP this only prepares a handle; the server is not contacted until SendRequest.
  return FromHinternet(InternetConnectA(ToHinternet(session), host.c_str(), port, nullptr, nullptr,
                                        service, 0, context));
}

InternetHandle Win32Internet::OpenRequest(InternetHandle connection, const std::string& verb,
                                          const std::string& object, const std::string& version,
                                          std::uint32_t flags, std::uintptr_t context) {
  // The request is not sent yet: AddRequestHeaders may still extend it, then SendRequest sends it,
  // and only after that can QueryStatusCode and ReadFile get an answer.
  return FromHinternet(HttpOpenRequestA(ToHinternet(connection), verb.c_str(), object.c_str(),
                                        version.c_str(), nullptr, nullptr, flags, context));
}

bool Win32Internet::AddRequestHeaders(InternetHandle request, const std::string& headers,
                                      std::uint32_t modifiers) {
  return HttpAddRequestHeadersA(ToHinternet(request), headers.c_str(),
                                static_cast<DWORD>(headers.size()), modifiers);
}

bool Win32Internet::SendRequest(InternetHandle request, const std::string& headers,
                                const std::string& body) {
  // The body goes by pointer and length, so it may contain zero bytes.
  return HttpSendRequestA(ToHinternet(request), TextOrNull(headers), static_cast<DWORD>(headers.size()),
                          body.empty() ? nullptr : const_cast<char*>(body.data()),
                          static_cast<DWORD>(body.size()));
}

bool Win32Internet::QueryStatusCode(InternetHandle request, std::int32_t* status) {
  DWORD code = 0;
  DWORD size = sizeof code;
  // HTTP_QUERY_FLAG_NUMBER makes WinInet write a DWORD instead of the text "200". On failure
  // `*status` keeps its old value.
  if (!HttpQueryInfoA(ToHinternet(request), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code,
                      &size, nullptr))
    return false;
  *status = static_cast<std::int32_t>(code);
  return true;
}

bool Win32Internet::ReadFile(InternetHandle request, char* buffer, std::uint32_t size,
                             std::uint32_t* read) {
  DWORD count = 0;
  const BOOL done = InternetReadFile(ToHinternet(request), buffer, size, &count);
  *read = done ? count : 0;
  // True with `*read` at 0 marks the end of the data. A count below `size` does not, so callers
  // read on until 0; on failure the count is 0 as well, and only the result tells the two apart.
  return done;
}

// A HINTERNET is not a kernel handle and must be closed by WinInet's own call, not by the Windows
// function that shares this method's name.
void Win32Internet::CloseHandle(InternetHandle handle) { InternetCloseHandle(ToHinternet(handle)); }

bool Win32Internet::SetCookie(const std::string& url, const std::string& name, const std::string& data) {
  return InternetSetCookieA(url.c_str(), name.c_str(), data.c_str());
}

// The code is kept per thread and later system calls may overwrite it, so read it straight after
// the failed call and on the same thread.
std::uint32_t Win32Internet::LastError() { return GetLastError(); }

// WinInet's own messages live in wininet.dll; other codes (an invalid handle
// or parameter) have theirs in the system's table.
std::string Win32Internet::ErrorText(std::uint32_t error) {
  // GetModuleHandleA takes no reference, so there is nothing to release. If it returned null,
  // FormatFrom would use the system's table at once.
  std::string text = FormatFrom(GetModuleHandleA("wininet.dll"), error);
  if (text.empty()) text = FormatFrom(nullptr, error);
  // The message must fit the buffer without a character cut in two.
  return TruncateToBytes(text, kErrorTextBuffer - 1);
}
