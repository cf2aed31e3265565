// WinHTTP port on Windows: the real WinHttpXxx calls (winhttp.dll).
#pragma once

#include "winhttp_port.h"

// Holds no state of its own: sessions, connections and requests live in the handles the caller
// keeps. A request goes through Open, Connect, OpenRequest, SendRequest and ReceiveResponse in
// that order, then QueryHeaders and ReadData. CrackUrl and GetIEProxyConfigForCurrentUser need no
// handle and can come first, while GetProxyForUrl needs an open session.
class Win32WinHttp final : public WinHttpPort {
 public:
  WinHttpHandle Open(bool async) override;
  bool GetIEProxyConfigForCurrentUser(IeProxyConfig* config) override;
  bool GetProxyForUrl(WinHttpHandle session, const std::u16string& url,
                      const std::u16string& autoConfigUrl, ProxyInfo* info) override;
  bool CrackUrl(const std::u16string& url, CrackedUrl* parts) override;
  WinHttpHandle Connect(WinHttpHandle session, const std::u16string& host,
                        std::uint16_t port) override;
  WinHttpHandle OpenRequest(WinHttpHandle connection, const std::u16string& verb,
                            const std::u16string& path, bool secure) override;
  bool SendRequest(WinHttpHandle request) override;
  bool ReceiveResponse(WinHttpHandle request) override;
  bool QueryHeaders(WinHttpHandle request, HeaderQuery query, std::u16string* text) override;
  bool ReadData(WinHttpHandle request, char* buffer, std::uint32_t size,
                std::uint32_t* read) override;
  void CloseHandle(WinHttpHandle handle) override;
};
