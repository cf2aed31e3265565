// Internet port for tests: records every call with its arguments, keeps the
// proxy option of each handle and answers every request with a scripted
// status and body, served in small pieces so that lines span reads.
#pragma once

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "internet_port.h"

// Plays the HTTP side of the internet port without a network. Each port call except LastError and
// ErrorText is first appended to calls, then either fails by script or succeeds with a handle or
// an answer. Opening a URL or request picks its scripted reply and ties it to the new handle; the
// status query and the reads then look the answer up by that handle. The set of open handles shows
// whether the caller closed what it opened.
class FakeInternet : public InternetPort {
 public:
  struct Call {
    std::string name;        // "Open", "SetProxyOption", "OpenUrl", ...
    InternetHandle handle;   // the handle the call was made on (0 for Open and CrackUrl)
    std::string text;        // agent, proxy list, URL, host, verb, headers, option text
    std::string more;        // headers of OpenUrl, object of OpenRequest, body of SendRequest
    std::uint32_t number;    // access type, option, flags, port, modifiers
    std::uint32_t extra;     // option value, service, flags of OpenUrl/OpenRequest
  };
  struct ProxyState {
    std::uint32_t accessType;
    std::string list;
    bool operator==(const ProxyState&) const = default;
  };

  // Script: calls named here fail with `error`; requests answer with
  // `status` and `body`, or with the reply of the first route whose text the
  // URL (GET) or object (POST) contains; reading fails after
  // `readsBeforeFailure` reads.
  struct Reply {
    std::int32_t status = 200;
    std::string body;
  };
  // Tried in order when a handle is made, so a more specific text must stand before a general one.
  // Handles already open keep the reply they got, whereas the shared status and body are looked up
  // at each query or read.
  std::vector<std::pair<std::string, Reply>> routes;
  // Holds method names as they appear in calls. SetTextOption can also fail for one option alone:
  // "SetTextOption42" fails option 42 and lets the others pass. CrackUrl and ReadFile do not
  // consult this set.
  std::set<std::string> failing;
  std::uint32_t error = kErrorInternetCannotConnect;
  std::map<std::uint32_t, std::string> errorTexts;
  std::int32_t status = 200;
  std::string body;
  // The most bytes one read delivers. It must be above zero, because a read of zero bytes means
  // the end of the body.
  std::size_t piece = 3;
  // A negative value lets every read succeed, and 0 fails the first. With 2, the first two reads
  // succeed and the third and all later ones fail, counted over all handles together.
  int readsBeforeFailure = -1;

  std::vector<Call> calls;
  static constexpr InternetHandle kSession = 0x51;

  // The calls of one name, in order.
  std::vector<Call> Named(const std::string& name) const {
    std::vector<Call> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const Call& call) { return call.name == name; });
    return found;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.name);
    return names;
  }
  // Still answers after the session was closed, since CloseHandle leaves the proxy entries alone.
  // It throws if no session was ever opened.
  ProxyState SessionProxy() const { return proxy.at(kSession); }
  std::size_t OpenHandles() const { return open.size(); }

  InternetHandle Open(const std::string& agent, std::uint32_t accessType) override {
    calls.push_back({"Open", 0, agent, "", accessType, 0});
    if (Fails("Open")) return 0;
    // Each successful Open gives the same handle, so opening twice without closing still counts as
    // one open handle.
    open.insert(kSession);
    proxy[kSession] = {accessType, ""};
    return kSession;
  }
  bool SetProxyOption(InternetHandle handle, std::uint32_t accessType,
                      const std::string& proxyList) override {
    calls.push_back({"SetProxyOption", handle, proxyList, "", accessType, 0});
    // A failed call returns before the stored state changes, so the handle keeps its former proxy,
    // though the attempt is in calls.
    if (Fails("SetProxyOption")) return false;
    proxy[handle] = {accessType, proxyList};
    return true;
  }
  bool SetNumberOption(InternetHandle handle, std::uint32_t option, std::uint32_t value) override {
    calls.push_back({"SetNumberOption", handle, "", "", option, value});
    return !Fails("SetNumberOption");
  }
  bool SetTextOption(InternetHandle handle, std::uint32_t option, const std::string& text) override {
    calls.push_back({"SetTextOption", handle, text, "", option, 0});
    return !Fails("SetTextOption") && !Fails("SetTextOption" + std::to_string(option));
  }
  // scheme://host[:port][object]; anything without "://" cannot be split.
  bool CrackUrl(const std::string& url, UrlParts* parts) override {
    calls.push_back({"CrackUrl", 0, url, "", 0, 0});
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::size_t start = scheme + 3;
    const std::size_t slash = std::min(url.find_first_of("/?", start), url.size());
    std::string authority = url.substr(start, slash - start);
    // The default for every scheme, https included, unless the URL names a port.
    parts->port = 80;
    if (const std::size_t colon = authority.find(':'); colon != std::string::npos) {
      // The text after the colon must begin with a number, otherwise stoi throws.
      parts->port = static_cast<std::uint16_t>(std::stoi(authority.substr(colon + 1)));
      authority.resize(colon);
    }
    parts->host = authority;
    parts->object = url.substr(slash);
    return true;
  }
  InternetHandle OpenUrl(InternetHandle session, const std::string& url, const std::string& headers,
                         std::uint32_t flags, std::uintptr_t context) override {
    // The context is kept in number, cut to 32 bits, and the flags in extra. OpenRequest does the
    // same.
    calls.push_back({"OpenUrl", session, url, headers, static_cast<std::uint32_t>(context), flags});
    return Fails("OpenUrl") ? 0 : NewHandle(url);
  }
  InternetHandle Connect(InternetHandle session, const std::string& host, std::uint16_t port,
                         std::uint32_t service, std::uintptr_t context) override {
    // The port and service take both number fields here, so the context is kept as decimal text in
    // more.
    calls.push_back({"Connect", session, host, std::to_string(context), port, service});
    return Fails("Connect") ? 0 : NewHandle();
  }
  InternetHandle OpenRequest(InternetHandle connection, const std::string& verb,
                             const std::string& object, const std::string& version,
                             std::uint32_t flags, std::uintptr_t context) override {
    calls.push_back({"OpenRequest", connection, verb + " " + version, object,
                     static_cast<std::uint32_t>(context), flags});
    return Fails("OpenRequest") ? 0 : NewHandle(object);
  }
  bool AddRequestHeaders(InternetHandle request, const std::string& headers,
                         std::uint32_t modifiers) override {
    calls.push_back({"AddRequestHeaders", request, headers, "", modifiers, 0});
    return !Fails("AddRequestHeaders");
  }
  bool SendRequest(InternetHandle request, const std::string& headers, const std::string& data) override {
    calls.push_back({"SendRequest", request, headers, data, 0, 0});
    return !Fails("SendRequest");
  }
  bool QueryStatusCode(InternetHandle request, std::int32_t* code) override {
    calls.push_back({"QueryStatusCode", request, "", "", 0, 0});
    if (Fails("QueryStatusCode")) return false;
    *code = StatusOf(request);
    return true;
  }
  bool ReadFile(InternetHandle request, char* buffer, std::uint32_t size, std::uint32_t* read) override {
    calls.push_back({"ReadFile", request, "", "", size, 0});
    // The counter moves only while a limit is set. The forced failure sets the last error and
    // returns false without touching the buffer or the read count.
    if (readsBeforeFailure >= 0 && reads++ >= readsBeforeFailure) return !Fails("ReadFile", true);
    const std::string& text = BodyOf(request);
    std::size_t& at = served[request];
    // Takes the smallest of the piece size, the caller's buffer and what is left. With piece 3 and
    // a large buffer, a body of 8 bytes arrives as 3, 3 and 2, and then a successful read of 0
    // marks the end. The body must not be shortened between reads of one handle, or the remainder
    // would wrap around.
    const std::size_t count = std::min({piece, static_cast<std::size_t>(size), text.size() - at});
    std::memcpy(buffer, text.data() + at, count);
    at += count;
    *read = static_cast<std::uint32_t>(count);
    return true;
  }
  void CloseHandle(InternetHandle handle) override {
    calls.push_back({"CloseHandle", handle, "", "", 0, 0});
    // Erasing a handle that is not open does nothing, so a double close shows only in calls.
    open.erase(handle);
  }
  bool SetCookie(const std::string& url, const std::string& name, const std::string& data) override {
    calls.push_back({"SetCookie", 0, url, name + "=" + data, 0, 0});
    return !Fails("SetCookie");
  }
  // Keeps the code of the latest scripted failure, because successful calls do not reset it.
  std::uint32_t LastError() override { return lastError; }
  std::string ErrorText(std::uint32_t code) override {
    auto text = errorTexts.find(code);
    return text == errorTexts.end() ? std::string() : text->second;
  }

 private:
  // Decides the outcome and sets the last error in one step, so callers need only return. With
  // always set, the name is not looked up.
  bool Fails(const std::string& name, bool always = false) {
    if (!always && !failing.count(name)) return false;
    lastError = error;
    return true;
  }
  InternetHandle NewHandle(const std::string& target = "") {
    // Handles start at 0x101 and are not reused, so they differ from kSession and from 0, which
    // reports failure. Read positions and replies of closed handles can therefore stay in their
    // maps without reaching a new one.
    open.insert(++lastHandle);
    for (const auto& [text, reply] : routes) {
      if (target.find(text) == std::string::npos) continue;
      replies[lastHandle] = reply;
      break;
    }
    return lastHandle;
  }
  std::int32_t StatusOf(InternetHandle request) const {
    auto routed = replies.find(request);
    return routed != replies.end() ? routed->second.status : status;
  }
  const std::string& BodyOf(InternetHandle request) const {
    auto routed = replies.find(request);
    return routed != replies.end() ? routed->second.body : body;
  }

  std::set<InternetHandle> open;
  std::map<InternetHandle, ProxyState> proxy;
  std::map<InternetHandle, std::size_t> served;
  std::map<InternetHandle, Reply> replies;
  InternetHandle lastHandle = 0x100;
  std::uint32_t lastError = 0;
  int reads = 0;
};
