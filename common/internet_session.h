// One WinInet session and the request steps that both HTTP clients share:
// handle ownership, the GET through InternetOpenUrl and reading a response.
#pragma once

#include <cstdint>
#include <string>

#include "internet_port.h"

// Context value of every handle the clients open.
inline constexpr std::uintptr_t kRequestContext = 1;

// Owns one handle of the port and closes it with InternetCloseHandle.
class InternetHandleOwner {
 public:
  InternetHandleOwner(InternetPort& internet, InternetHandle handle)
      : internet(internet), handle(handle) {}
  ~InternetHandleOwner() { Close(); }
  InternetHandleOwner(const InternetHandleOwner&) = delete;
  InternetHandleOwner& operator=(const InternetHandleOwner&) = delete;

  InternetHandle Get() const { return handle; }
  bool IsValid() const { return handle != 0; }
  void Close() {
    if (handle != 0) internet.CloseHandle(handle);
    handle = 0;
  }

 private:
  InternetPort& internet;
  InternetHandle handle;
};

// A session opened with the system's proxy settings, closed on destruction.
class InternetSession {
 public:
  // InternetOpen with `agent` as user agent and INTERNET_OPEN_TYPE_PRECONFIG.
  InternetSession(InternetPort& internet, const std::string& agent);

  InternetPort& Port() const { return internet; }
  InternetHandle Handle() const { return session.Get(); }
  bool IsOpen() const { return session.IsValid(); }

  // Sets the session's proxy option; stays in force for later requests.
  // False when it was not set (no session, or the call failed).
  bool SetProxy(std::uint32_t accessType, const std::string& proxyList = {}) const;
  // Sets a DWORD option on the session; false when it was not set.
  bool SetNumber(std::uint32_t option, std::uint32_t value) const;

  // Opens and sends a GET of `url` with `headers` (none when empty), no flags,
  // context 1. The request handle, or 0 with `error` set.
  InternetHandle OpenUrl(const std::string& url, const std::string& headers,
                         std::uint32_t* error) const;

 private:
  InternetPort& internet;
  InternetHandleOwner session;
};

// Reads the status code and then the body of a sent request. The body is read
// line by line: a line ends at LF, which is dropped (a CR before it stays),
// and every line, also an unterminated last one, is appended followed by
// CR LF. False at the first failure, with `error` set, `status` as far as it
// was read and `body` holding the complete lines read before it.
bool ReadResponse(InternetPort& internet, InternetHandle request, std::int32_t* status,
                  std::string* body, std::uint32_t* error);

// The GET both clients make without a proxy: open the URL with `headers`
// (none when empty), read the status and body, close the request.
bool GetWithoutProxy(const InternetSession& session, const std::string& url,
                     const std::string& headers, std::int32_t* status, std::string* body);
