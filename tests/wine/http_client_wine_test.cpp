// The HTTP clients against the real WinInet under Wine: an HTTP server that
// the test runs on 127.0.0.1 itself, and a tinyproxy with basic
// authentication that CTest starts (tinyproxy_fixture.sh).
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostic_http_client.h"
#include "http_client.h"
#include "loopback_server.h"
#include "product_settings.h"
#include "stand_in_control.h"
#include "win32_registry.h"
#include "wine_test_support.h"
#include "wininet_session.h"

namespace {

const std::string kProductKey = "SOFTWARE\\VellumoAppStore";
const std::string kSystemConfig =
    "apache-tomcat-7.0.32\\webapps\\vellumo\\WEB-INF\\classes\\system.config";

// The CRLF on both sides makes the match cover a whole line, so a header that merely starts or
// ends like `line` does not count. The request line has no CRLF before it and is never matched.
bool HasHeader(const std::string& request, const std::string& line) {
  return request.find("\r\n" + line + "\r\n") != std::string::npos;
}

// The answers the clients' tests rely on, by path.
LoopbackAnswer AnswerByPath(const std::string& path, const std::string& redirectTo) {
  // The default status "200 OK" and type text/plain stand unless a branch replaces them.
  LoopbackAnswer answer;
  if (path == "/text") {
    // The body mixes a bare LF, a CRLF and an unfinished last line. The client tests expect
    // "first\r\nsecond\r\r\nlast\r\n" for it: every LF turns into CRLF, the CR that was there
    // stays, and the last line gets an ending.
    answer.body = "first\nsecond\r\nlast";
  } else if (path == "/missing") {
    answer.status = "404 Not Found";
    answer.body = "not here\n";
  } else if (path == "/broken") {
    answer.status = "500 Internal Server Error";
    answer.body = "broken\n";
  } else if (path == "/redirect") {
    answer.status = "302 Found";
    // Headers go into the answer as they are, so this line must bring its own CRLF.
    answer.headers = "Location: " + redirectTo + "\r\n";
    answer.body = "moved\n";
  } else {
    // Any other path lands here, /echo of the proxy tests among them.
    answer.body = "seen\n";
  }
  return answer;
}

// The service manager's product key points at a scratch installation; a
// Path value that was there before is put back afterwards.
class HttpClientWine : public ::testing::Test {
 protected:
  void SetUp() override {
    HKEY key = nullptr;
    // TearDown relies on keyExisted: a key created here is deleted whole, while one that was there
    // before only gets its Path value back.
    keyExisted = RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey.c_str(), 0, KEY_ALL_ACCESS, &key) ==
                 ERROR_SUCCESS;
    if (!keyExisted)
      RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr);
    char old[MAX_PATH];
    DWORD size = sizeof old;
    if (RegQueryValueExA(key, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size) ==
        ERROR_SUCCESS)
      oldPath = std::string(old);
    // The size of a REG_SZ value counts the terminating null, hence the + 1.
    RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.Path().c_str()),
                   static_cast<DWORD>(folder.Path().size() + 1));
    RegCloseKey(key);
  }
  void TearDown() override {
    if (!keyExisted) return DeleteUserKey(kProductKey);
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
      return;
    // An empty oldPath stands for "no value was read", so the scratch path is removed rather than
    // replaced.
    if (oldPath.empty())
      RegDeleteValueA(key, "Path");
    else
      RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(oldPath.c_str()),
                     static_cast<DWORD>(oldPath.size() + 1));
    RegCloseKey(key);
  }

  // Callers pass only key=value lines ending in CRLF; the section header is put before them here.
  void Settings(const std::string& entries) { folder.Write(kSystemConfig, "[vellumo]\r\n" + entries); }

  WineTempFolder folder;
  // The redirect target is built for each request, on the server's thread, because the port is
  // known only after the server's constructor has bound its socket.
  LoopbackServer server{
      [this](const std::string& path) { return AnswerByPath(path, server.Url("/text?after-redirect")); }};
  Win32Registry registry;
  // Declared after registry, which is therefore constructed before the settings that take it and
  // destroyed after them.
  ProductSettings settings{registry, ServiceManagerConstants()};
  Win32Internet internet;
  bool keyExisted = false;
  std::string oldPath;
};

TEST_F(HttpClientWine, GetReturnsTheBodyAsCrLfLinesWithItsStatus) {
  CHttpClient client(internet, settings);
  EXPECT_EQ(client.HttpGet(server.Url("/text?get"), "X-Caller: yes\r\n"),
            "first\r\nsecond\r\r\nlast\r\n");
  EXPECT_EQ(client.m_nStatusCode, 200);
  ASSERT_EQ(server.Requests().size(), 1u);
  const std::string request = server.Requests()[0];
  // rfind with position 0 can only match at the very start, so this is a "starts with" check.
  EXPECT_EQ(request.rfind("GET /text?get HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_TRUE(HasHeader(request, "X-Caller: yes")) << request;
  EXPECT_TRUE(HasHeader(request, "User-Agent: VellumoAppServiceSetup")) << request;
}

TEST_F(HttpClientWine, ErrorStatusBodiesComeBackAsText) {
  CHttpClient client(internet, settings);
  EXPECT_EQ(client.HttpGet(server.Url("/missing?a"), ""), "not here\r\n");
  EXPECT_EQ(client.m_nStatusCode, 404);
  EXPECT_EQ(client.HttpGet(server.Url("/broken?a"), ""), "broken\r\n");
  EXPECT_EQ(client.m_nStatusCode, 500);
  // HttpPost takes only the URL; the body has to be in m_strPostData before the call.
  client.m_strPostData = "x=1";
  EXPECT_EQ(client.HttpPost(server.Url("/missing?post")), "not here\r\n");
  EXPECT_EQ(client.m_nStatusCode, 404);
}

TEST_F(HttpClientWine, GetFollowsARedirectButPostReturnsThe302) {
  CHttpClient client(internet, settings);
  EXPECT_EQ(client.HttpGet(server.Url("/redirect?get"), ""), "first\r\nsecond\r\r\nlast\r\n");
  EXPECT_EQ(client.m_nStatusCode, 200);
  // The two requests are /redirect and then /text, so the POST below is the third, at index 2.
  EXPECT_EQ(server.Requests().size(), 2u);

  // The three raw bytes are one character in UTF-8, next to an already escaped %20. The body has 6
  // + 3 + 4 + 9 + 3000 = 3022 bytes, and Content-Length must give that number: counting characters
  // would give 3020, and escaping again would give more.
  const std::string body = std::string("title=") + "\xE4\xBF\x9D%20a&content=" + std::string(3000, 'c');
  client.m_strPostData = body;
  EXPECT_EQ(client.HttpPost(server.Url(":80/redirect?post")), "moved\r\n")
      << "any :80/ after the port is dropped as well";
  EXPECT_EQ(client.m_nStatusCode, 302);
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u) << "the redirect of the POST is not followed";
  const std::string& post = requests[2];
  EXPECT_EQ(post.rfind("POST /redirect?post HTTP/1.1\r\n", 0), 0u) << post;
  EXPECT_NE(post.find("\r\nContent-Type:"), std::string::npos) << post;
  EXPECT_NE(post.find("application/x-www-form-urlencoded\r\n"), std::string::npos) << post;
  EXPECT_TRUE(HasHeader(post, "Content-Length: " + std::to_string(body.size()))) << post;
  // The body starts 4 bytes after the blank line's "\r\n\r\n" is found.
  EXPECT_EQ(post.substr(post.find("\r\n\r\n") + 4), body) << "the body's bytes as they stand";
}

TEST_F(HttpClientWine, RefusedConnectionIsReportedAsAFailure) {
  // A free port: nothing listens there.
  const std::string url = "http://127.0.0.1:" + std::to_string(stand_in::PickFreePort()) + "/vellumo";
  CHttpClient client(internet, settings);
  EXPECT_EQ(client.HttpGet(url, ""), "");
  // No server answered, so this 500 is the client's own mark for a failed GET, and the empty body
  // goes with it.
  EXPECT_EQ(client.m_nStatusCode, 500);

  // WinInet has a message for a refused connection ("尝试连接到服务器失败。" under
  // this locale): the POST returns it as it stands, with status 404.
  const std::string systemText = internet.ErrorText(kErrorInternetCannotConnect);
  // The comparison is byte for byte, so it holds only where the system's ANSI text has the same
  // bytes as this literal.
  EXPECT_EQ(systemText.rfind("尝试连接到服务器失败", 0), 0u) << "ANSI text, not converted";
  EXPECT_EQ(client.HttpPost(url), systemText);
  EXPECT_EQ(client.m_nStatusCode, 404);

  CDiagnosticHttpClient diagnostic(internet);
  // Unlike CHttpClient, this client reports the failed connection in the returned text, though its
  // status is 500 as well.
  EXPECT_EQ(diagnostic.HttpGet(url, ""), "-10");
  EXPECT_EQ(diagnostic.m_nStatusCode, 500);
}

TEST_F(HttpClientWine, DiagnosticClientGetsDirectly) {
  CDiagnosticHttpClient client(internet);
  EXPECT_EQ(client.HttpGet(server.Url("/text?diagnostic"), "Cookie: JSESSIONID=1\r\n"),
            "first\r\nsecond\r\r\nlast\r\n");
  EXPECT_EQ(client.m_nStatusCode, 200);
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(HasHeader(server.Requests()[0], "User-Agent: OrvaneSetup"));
  // Only the cookie's value is looked for, so the check does not depend on how the rest of its
  // header line is put together.
  EXPECT_NE(server.Requests()[0].find("JSESSIONID=1"), std::string::npos);
}

// tinyproxy, started by CTest, writes "<port> <user> <password>" to the file
// that VELLUMO_TINYPROXY names (a Linux path, seen by Wine on drive Z:).
struct Proxy {
  // 0 means that no proxy was read; FindProxy's result rests on it.
  int port = 0;
  std::string user, password;
};

bool FindProxy(Proxy* proxy) {
  const char* file = getenv("VELLUMO_TINYPROXY");
  // An unset and an empty variable both count as "no proxy", which makes the proxy tests skip
  // instead of fail.
  if (!file || !*file) return false;
  std::string path = std::string("Z:") + file;
  // For example, /tmp/run/proxy becomes Z:\tmp\run\proxy.
  for (char& c : path)
    if (c == '/') c = '\\';
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  char text[512] = {};
  DWORD read = 0;
  // One byte less than the zeroed buffer is read, so the text is terminated whatever the file
  // holds. After a failed read the text is empty and port stays 0.
  ReadFile(handle, text, sizeof text - 1, &read, nullptr);
  CloseHandle(handle);
  // Fields are split at white space, as in "8888 user secret", so neither the user nor the
  // password may contain a blank.
  std::istringstream(text) >> proxy->port >> proxy->user >> proxy->password;
  return proxy->port != 0;
}

// The system's proxy settings of the prefix name `proxy` for as long as this
// lives; the values that were there before are put back afterwards.
class SystemProxy {
 public:
  explicit SystemProxy(const std::string& proxy) {
    RegCreateKeyExA(HKEY_CURRENT_USER, kInternetSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    // Both values are saved before either is overwritten; the destructor has nothing else to
    // restore them from.
    Save("ProxyEnable", &enable);
    Save("ProxyServer", &server);
    const DWORD on = 1;
    RegSetValueExA(key, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
    RegSetValueExA(key, "ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(proxy.c_str()),
                   static_cast<DWORD>(proxy.size() + 1));
  }
  ~SystemProxy() {
    Restore("ProxyEnable", enable);
    Restore("ProxyServer", server);
    RegCloseKey(key);
  }
  // A copy would restore the values and close the same key a second time.
  SystemProxy(const SystemProxy&) = delete;
  SystemProxy& operator=(const SystemProxy&) = delete;

 private:
  // The value's type is kept with its raw bytes, so it can be written back without interpreting
  // it.
  struct Saved {
    bool present = false;
    DWORD type = 0;
    std::string bytes;
  };
  static constexpr const char* kInternetSettings =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

  void Save(const char* name, Saved* saved) {
    char bytes[1024];
    DWORD size = sizeof bytes;
    saved->present = RegQueryValueExA(key, name, nullptr, &saved->type, reinterpret_cast<BYTE*>(bytes),
                                      &size) == ERROR_SUCCESS;
    // On success, size holds the number of bytes the query stored, including a string's
    // terminating null if it has one. That is why Restore adds no 1 to the size.
    if (saved->present) saved->bytes.assign(bytes, size);
  }
  void Restore(const char* name, const Saved& saved) {
    // A value that did not exist before is deleted, not left behind empty.
    if (!saved.present) {
      RegDeleteValueA(key, name);
      return;
    }
    RegSetValueExA(key, name, 0, saved.type, reinterpret_cast<const BYTE*>(saved.bytes.data()),
                   static_cast<DWORD>(saved.bytes.size()));
  }

  HKEY key = nullptr;
  Saved enable, server;
};

// Wine 8 does not take INTERNET_OPTION_PROXY on a session handle (it fails
// with ERROR_INTERNET_INVALID_OPTION), so the proxy list that a proxied GET
// sets has no effect there. These tests therefore name tinyproxy in the
// system's proxy settings as well, which the session follows from its start:
// what they check is the header block and credentials the client sends
// through a real proxy with basic authentication.
class ProxiedGet : public HttpClientWine {
 protected:
  void SetUp() override {
    if (!FindProxy(&proxy)) GTEST_SKIP() << "no tinyproxy: run through CTest";
    HttpClientWine::SetUp();
    // Held by pointer because the port is known only once FindProxy has filled in proxy, long
    // after the fixture's members are constructed.
    systemProxy = std::make_unique<SystemProxy>("127.0.0.1:" + std::to_string(proxy.port));
  }
  void TearDown() override {
    // Puts the system's proxy settings back at a fixed point, before the base class restores the
    // product key.
    systemProxy.reset();
    HttpClientWine::TearDown();
  }
  void ProxySettings(const std::string& user, const std::string& password, const std::string& more = "") {
    // The port comes from the running tinyproxy, while the credentials are the caller's, so a test
    // can pass wrong or empty ones.
    Settings("enableProxy=true\r\naddr=127.0.0.1\r\nport=" + std::to_string(proxy.port) +
             "\r\nproxyusername=" + user + "\r\nproxypassword=" + password + "\r\n" + more);
  }
  Proxy proxy;
  std::unique_ptr<SystemProxy> systemProxy;
};

TEST_F(ProxiedGet, ArrivesThroughTheProxyWithTheRightCredentials) {
  ProxySettings(proxy.user, proxy.password);
  CHttpClient client(internet, settings);
  EXPECT_EQ(client.HttpGet(server.Url("/echo?proxied"), "X-Caller: dropped\r\n"), "seen\r\n");
  EXPECT_EQ(client.m_nStatusCode, 200);
  const auto requests = server.Requests();
  // Without this check an empty list would let the loop below pass without testing anything.
  ASSERT_FALSE(requests.empty());
  for (const std::string& request : requests) {
    EXPECT_NE(request.find("\r\nVia: "), std::string::npos) << "came through tinyproxy:\n" << request;
    EXPECT_NE(request.find("tinyproxy"), std::string::npos) << request;
    EXPECT_EQ(request.find("X-Caller"), std::string::npos) << "the caller's headers stay out";
    EXPECT_EQ(request.find("Proxy-"), std::string::npos) << "the proxy keeps its credentials";
  }
}

TEST_F(ProxiedGet, WrongOrMissingCredentialsAreRefusedByTheProxy) {
  // The first round has the right user with a wrong password and expects 401; the second has no
  // credentials and expects 407. Each round writes its settings before it makes its client.
  for (const auto& [user, password] : {std::pair<std::string, std::string>{proxy.user, "wrong"},
                                       std::pair<std::string, std::string>{"", ""}}) {
    ProxySettings(user, password);
    CHttpClient client(internet, settings);
    const std::string body = client.HttpGet(server.Url("/echo?refused"), "");
    // tinyproxy answers 407 to a request without credentials, 401 to wrong ones.
    EXPECT_EQ(client.m_nStatusCode, user.empty() ? 407 : 401) << "user \"" << user << "\"";
    EXPECT_NE(body.find("tinyproxy"), std::string::npos) << "the refusal's body is returned";
  }
  // Checked after both rounds: neither refused request may have been passed on to the server.
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
