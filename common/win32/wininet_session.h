// Internet port on Windows: the WinInet calls on the real WinInet.
#pragma once

#include "../internet_port.h"

// Carries the InternetPort interface over to WinInet. The class declares no data members, so a
// transfer's state lives in the handles that callers get back and pass on. OpenUrl leads from a
// session to a response in one call; Connect, OpenRequest, AddRequestHeaders and SendRequest build
// a request in that order, after which its status and body can be read.
class Win32Internet final : public InternetPort {
 public:
  InternetHandle Open(const std::string& agent, std::uint32_t accessType) override;
  bool SetProxyOption(InternetHandle handle, std::uint32_t accessType,
                      const std::string& proxyList) override;
  bool SetNumberOption(InternetHandle handle, std::uint32_t option, std::uint32_t value) override;
  bool SetTextOption(InternetHandle handle, std::uint32_t option, const std::string& text) override;
  bool CrackUrl(const std::string& url, UrlParts* parts) override;
  InternetHandle OpenUrl(InternetHandle session, const std::string& url, const std::string& headers,
                         std::uint32_t flags, std::uintptr_t context) override;
  InternetHandle Connect(InternetHandle session, const std::string& host, std::uint16_t port,
                         std::uint32_t service, std::uintptr_t context) override;
  InternetHandle OpenRequest(InternetHandle connection, const std::string& verb,
                             const std::string& object, const std::string& version,
                             std::uint32_t flags, std::uintptr_t context) override;
  bool AddRequestHeaders(InternetHandle request, const std::string& headers,
                         std::uint32_t modifiers) override;
  bool SendRequest(InternetHandle request, const std::string& headers,
                   const std::string& body) override;
  bool QueryStatusCode(InternetHandle request, std::int32_t* status) override;
  // WinInet reports the end of the body as a successful read of zero bytes, so callers have to
  // look at `read` as well as the result.
  bool ReadFile(InternetHandle request, char* buffer, std::uint32_t size,
                std::uint32_t* read) override;
  void CloseHandle(InternetHandle handle) override;
  bool SetCookie(const std::string& url, const std::string& name, const std::string& data) override;
  // WinInet's error code is kept per thread and later calls may replace it: ask on the same
  // thread, right after the failure.
  std::uint32_t LastError() override;
  std::string ErrorText(std::uint32_t error) override;
};
