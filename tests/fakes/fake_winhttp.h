// Scripted WinHTTP for tests: browser settings, script answers, one canned
// HTTP answer delivered in the given chunks, and a log of every call.
#pragma once

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "winhttp_port.h"

// Walks a caller through proxy lookup and one HTTP exchange with scripted answers. Calls on a
// session or connection check that its handle is still open, so using one after closing it fails
// as a scripted failure would. The arguments of the latest call stay in public fields, while calls
// keeps the full order. The answer belongs to the object and not to a request, so chunks already
// read are not served again to a second request.
class FakeWinHttp : public WinHttpPort {
 public:
  // Browser settings; failing ones make GetIEProxyConfigForCurrentUser fail.
  bool ieConfigFails = false;
  IeProxyConfig ieConfig;
  // Configuration script.
  bool scriptFails = false;
  ProxyInfo scriptAnswer;
  // The local server.
  bool connectFails = false;
  bool sendFails = false;
  // Reported as it stands and not derived from chunks, so a test that needs the two to agree must
  // set both.
  std::u16string contentLength = u"12";
  std::u16string statusCode = u"200";
  std::u16string statusText = u"OK";
  std::vector<std::string> chunks;  // one ReadData answer each, then 0 bytes

  // What was asked.
  std::vector<std::string> calls;
  std::u16string crackedUrl, scriptUrl, queriedUrl, connectedHost, requestedPath, verb;
  std::uint16_t connectedPort = 0;
  bool openedAsync = false, secure = false;
  // The buffer size of each ReadData call, including those that found no chunk left.
  std::vector<std::uint32_t> readSizes;

  int OpenHandles() const { return static_cast<int>(open.size()); }

  WinHttpHandle Open(bool async) override {
    calls.push_back("Open");
    openedAsync = async;
    return Hand();
  }
  bool GetIEProxyConfigForCurrentUser(IeProxyConfig* config) override {
    calls.push_back("GetIEProxyConfigForCurrentUser");
    if (ieConfigFails) return false;
    *config = ieConfig;
    return true;
  }
  bool GetProxyForUrl(WinHttpHandle session, const std::u16string& url,
                      const std::u16string& autoConfigUrl, ProxyInfo* info) override {
    calls.push_back("GetProxyForUrl");
    // Recorded before the failure check, so a test can see what was asked even when the script
    // fails.
    queriedUrl = url;
    scriptUrl = autoConfigUrl;
    if (scriptFails || !open.count(session)) return false;
    *info = scriptAnswer;
    return true;
  }
  // Splits "scheme://host[:port]/path[?query]" as WinHttpCrackUrl does for
  // the addresses the tool builds; a host or path over 255 characters fails.
  bool CrackUrl(const std::u16string& url, CrackedUrl* parts) override {
    calls.push_back("CrackUrl");
    crackedUrl = url;
    const std::size_t schemeEnd = url.find(u"://");
    if (schemeEnd == std::u16string::npos) return false;
    const std::u16string scheme = url.substr(0, schemeEnd);
    // Compared as written, so an upper-case scheme is refused.
    if (scheme != u"http" && scheme != u"https") return false;
    parts->scheme = scheme == u"https" ? kSchemeHttps : kSchemeHttp;
    const std::size_t hostStart = schemeEnd + 3;
    const std::size_t pathStart = std::min(url.find(u'/', hostStart), url.size());
    std::u16string authority = url.substr(hostStart, pathStart - hostStart);
    // Set before the explicit port is examined, so a URL refused for its port has already changed
    // scheme and port in parts.
    parts->port = parts->scheme == kSchemeHttps ? 443 : 80;
    const std::size_t colon = authority.find(u':');
    if (colon != std::u16string::npos) {
      const std::u16string digits = authority.substr(colon + 1);
      // At most five digits keeps the number small enough for stoul, and the next check narrows it
      // to 16 bits: 65535 passes and 65536 fails. A colon with nothing after it is refused.
      if (digits.empty() || digits.size() > 5 ||
          !std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
      const unsigned long value = std::stoul(std::string(digits.begin(), digits.end()));
      if (value > 65535) return false;
      parts->port = static_cast<std::uint16_t>(value);
      authority.resize(colon);
    }
    std::u16string rest = url.substr(pathStart);
    const std::size_t query = rest.find(u'?');
    parts->extraInfo = query == std::u16string::npos ? u"" : rest.substr(query);
    parts->urlPath = rest.substr(0, query);
    parts->hostName = authority;
    // The query is not counted in the path's length. On a false result here, all parts have been
    // filled in.
    return authority.size() <= 255 && parts->urlPath.size() <= 255;
  }
  WinHttpHandle Connect(WinHttpHandle session, const std::u16string& host,
                        std::uint16_t port) override {
    calls.push_back("Connect");
    connectedHost = host;
    connectedPort = port;
    // Host and port are already recorded at this point, so they show the attempt even when it
    // fails.
    if (connectFails || !open.count(session)) return 0;
    return Hand();
  }
  WinHttpHandle OpenRequest(WinHttpHandle connection, const std::u16string& requestVerb,
                            const std::u16string& path, bool isSecure) override {
    calls.push_back("OpenRequest");
    verb = requestVerb;
    requestedPath = path;
    secure = isSecure;
    // Needs the connection to be open still; whether the session is open is not checked.
    return open.count(connection) ? Hand() : 0;
  }
  bool SendRequest(WinHttpHandle) override {
    calls.push_back("SendRequest");
    return !sendFails;
  }
  bool ReceiveResponse(WinHttpHandle) override {
    calls.push_back("ReceiveResponse");
    return true;
  }
  bool QueryHeaders(WinHttpHandle, HeaderQuery query, std::u16string* text) override {
    calls.push_back("QueryHeaders");
    *text = query == HeaderQuery::ContentLength ? contentLength
            : query == HeaderQuery::StatusCode  ? statusCode
                                                : statusText;
    return true;
  }
  bool ReadData(WinHttpHandle, char* buffer, std::uint32_t size, std::uint32_t* read) override {
    calls.push_back("ReadData");
    readSizes.push_back(size);
    *read = 0;
    // Success with zero bytes is the end of the answer, so an empty string among chunks would look
    // like the end to a caller that stops there.
    if (nextChunk >= chunks.size()) return true;
    const std::string& chunk = chunks[nextChunk++];
    *read = static_cast<std::uint32_t>(std::min<std::size_t>(chunk.size(), size));
    std::memcpy(buffer, chunk.data(), *read);
    return true;
  }
  void CloseHandle(WinHttpHandle handle) override {
    calls.push_back("CloseHandle");
    // Closes this handle alone: a connection stays open when its session is closed, so each must
    // be closed for OpenHandles to reach 0.
    open.erase(handle);
  }

 private:
  // Gives sessions, connections and requests numbers from one sequence starting at 0x101. None is
  // 0, which the callers return for failure.
  WinHttpHandle Hand() {
    open.insert(++lastHandle);
    return lastHandle;
  }
  std::set<WinHttpHandle> open;
  WinHttpHandle lastHandle = 0x100;
  std::size_t nextChunk = 0;
};
