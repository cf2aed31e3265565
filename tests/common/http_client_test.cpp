// Tests of the service manager's HTTP client: what each request asks of
// WinInet (fake port), with the proxy settings in a real system.config.
#include "http_client.h"

#include <gtest/gtest.h>

#include "fake_internet.h"
#include "fake_registry.h"
#include "http_proxy.h"
#include "temp_folder.h"
#include "utf8.h"

namespace {

const std::string kSystemConfig =
    "apache-tomcat-7.0.32/webapps/vellumo/WEB-INF/classes/system.config";
// A POST reuses an existing connection and does not follow redirects, so a 302 reaches the caller
// as a 302. A GET passes no flags.
constexpr std::uint32_t kPostFlags = kInternetFlagExistingConnect | kInternetFlagNoAutoRedirect;

class HttpClientTest : public ::testing::Test {
 protected:
  // This body runs after all members are built, so settings already exists when the Path value is
  // set. The tests depend on the path being looked up later, when a setting is needed.
  HttpClientTest() { registry.SetString("SOFTWARE\\VellumoAppStore", "Path", folder.Path()); }

  // The entries land in the [vellumo] section. Each entry should end in CRLF, or text added after
  // it would join its line.
  void Settings(const std::string& entries) { folder.Write(kSystemConfig, "[vellumo]\r\n" + entries); }
  // The base entries give the proxy list "proxy.example:3128". The argument adds credential
  // entries to the same section.
  void ProxySettings(const std::string& more = "") {
    Settings("enableProxy=true\r\naddr=proxy.example\r\nport=3128\r\n" + more);
  }
  // Calls made from now on.
  void Forget() { internet.calls.clear(); }
  // Leaves the reads out because their number depends on how the body is fetched, while the order
  // of the other calls is what the tests fix.
  std::vector<std::string> NamesWithoutReads() const {
    std::vector<std::string> names;
    for (const std::string& name : internet.Names())
      if (name != "ReadFile") names.push_back(name);
    return names;
  }

  FakeRegistry registry;
  TempFolder folder;
  FakeInternet internet;
  // Must stay below registry: members are built in declaration order, and this initialiser uses
  // it.
  ProductSettings settings{registry, ServiceManagerConstants()};
};

TEST_F(HttpClientTest, SessionOpensWithTheProgramNameAndSystemSettingsAndClosesWithTheClient) {
  {
    // The inner block ends the client's life before the handles are counted. The count must then
    // be 0, whereas a living client keeps 1, its session.
    CHttpClient client(internet, settings);
    const auto open = internet.Named("Open");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].text, "VellumoAppServiceSetup");
    EXPECT_EQ(open[0].number, kInternetOpenTypePreconfig);
    EXPECT_EQ(client.m_strPostData, "");
  }
  EXPECT_EQ(internet.OpenHandles(), 0u);
}

struct Normalised {
  const char* url;
  const char* requested;
};

// Combines the fixture with a parameter, so that each case gets its own folder, settings and fake.
class HttpClientNormalisation : public HttpClientTest,
                                public ::testing::WithParamInterface<Normalised> {};

// The two calls show the URL at different places: a GET hands it whole to OpenUrl, a POST hands it
// to CrackUrl to be split.
TEST_P(HttpClientNormalisation, GetAndPostRequestTheUrlWithoutTheDefaultPort) {
  CHttpClient client(internet, settings);
  client.HttpGet(GetParam().url, "");
  ASSERT_EQ(internet.Named("OpenUrl").size(), 1u);
  EXPECT_EQ(internet.Named("OpenUrl")[0].text, GetParam().requested);
  // The GET cracks the URL too, so without this the POST would be the second CrackUrl call and the
  // count of 1 would fail.
  Forget();
  client.HttpPost(GetParam().url);
  ASSERT_EQ(internet.Named("CrackUrl").size(), 1u);
  EXPECT_EQ(internet.Named("CrackUrl")[0].text, GetParam().requested);
}

// ":80" goes only where it is the whole port, so ":8080" stays. An encoded "%3A80" before "%2F"
// goes as well, even inside the query, but the lower-case "%3a80%2f" is left alone.
INSTANTIATE_TEST_SUITE_P(
    Urls, HttpClientNormalisation,
    ::testing::Values(
        Normalised{"http://s.example:80/a", "http://s.example/a"},
        Normalised{"http://s.example:8080/a", "http://s.example:8080/a"},
        Normalised{"http://127.0.0.1:80/vellumo/x?back=http%3A%2F%2Fh%3A80%2Fp",
                   "http://127.0.0.1/vellumo/x?back=http%3A%2F%2Fh%2Fp"},
        Normalised{"http://h/x?back=h%3a80%2fp", "http://h/x?back=h%3a80%2fp"}));

TEST_F(HttpClientTest, PostSplitsTheNormalisedUrlIntoHostPortAndObject) {
  CHttpClient client(internet, settings);
  client.HttpPost("http://192.168.0.2:80/vellumo/rest/records?x=1");
  const auto connect = internet.Named("Connect");
  ASSERT_EQ(connect.size(), 1u);
  EXPECT_EQ(connect[0].text, "192.168.0.2");
  // The normalised URL no longer holds ":80", so the 80 here comes from splitting a URL that names
  // no port.
  EXPECT_EQ(connect[0].number, 80u);
  // The query stays part of the object name; splitting must not drop it.
  EXPECT_EQ(internet.Named("OpenRequest")[0].more, "/vellumo/rest/records?x=1");
}

// One host and one enableProxy text with the decision expected for both GET and POST.
struct Decision {
  const char* host;
  const char* enableProxy;
  bool proxied;
};

class HttpClientProxyDecision : public HttpClientTest,
                                public ::testing::WithParamInterface<Decision> {};

// A proxied GET sets the proxy list and sends the proxy header block instead
// of the caller's headers; a proxied POST sets the system settings, a direct
// POST switches the session to direct.
TEST_P(HttpClientProxyDecision, DecidesBothCallsByHostPrefixAndExactSetting) {
  Settings(std::string("enableProxy=") + GetParam().enableProxy + "\r\naddr=p\r\nport=8\r\n");
  CHttpClient client(internet, settings);
  const std::string url = std::string("http://") + GetParam().host + "/a";
  client.HttpGet(url, "X-Caller: 1\r\n");
  const auto get = internet.Named("SetProxyOption");
  const auto open = internet.Named("OpenUrl");
  ASSERT_EQ(open.size(), 1u);
  if (GetParam().proxied) {
    // The first call sets the list for this request and the second puts the system settings back,
    // so a proxied GET leaves no list behind on the session.
    ASSERT_EQ(get.size(), 2u);
    EXPECT_EQ(get[0].number, kInternetOpenTypeProxy);
    EXPECT_EQ(get[0].text, "p:8");
    EXPECT_EQ(open[0].more, "Accept: */*\r\n\r\n");
  } else {
    EXPECT_TRUE(get.empty());
    EXPECT_EQ(open[0].more, "X-Caller: 1\r\n");
  }
  // Drops the GET's proxy options, so that the one counted next belongs to the POST.
  Forget();
  client.HttpPost(url);
  const auto post = internet.Named("SetProxyOption");
  ASSERT_EQ(post.size(), 1u);
  // A POST sets the option exactly once whichever way the decision goes; only the type differs.
  EXPECT_EQ(post[0].number, GetParam().proxied ? kInternetOpenTypePreconfig : kInternetOpenTypeDirect);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HttpClientProxyDecision,
    ::testing::Values(Decision{"192.168.1.5", "true", false}, Decision{"10.0.0.1", "true", false},
                      Decision{"169.254.3.3", "true", false}, Decision{"172.16.0.9", "true", false},
                      Decision{"172.20.0.1", "true", true}, Decision{"10.10.0.1", "true", true},
                      Decision{"127.0.0.1", "true", true}, Decision{"s.example", "true", true},
                      Decision{"s.example", "TRUE", false}, Decision{"s.example", "True", false},
                      Decision{"s.example", "false", false}));

TEST_F(HttpClientTest, ProxiedGetSendsTheBlockSetsCredentialsAndSendsAgain) {
  // Two separate pairs of credentials are in play. proxyusername and proxypassword go into the
  // Basic header, where "u:p" becomes "dTpw"; http:proxyUsername and http:proxyPassword become
  // WinInet options on the request.
  ProxySettings(
      "proxyusername=u\r\nproxypassword=p\r\nhttp:proxyUsername=hu\r\nhttp:proxyPassword=hp\r\n");
  internet.body = "ok\n";
  CHttpClient client(internet, settings);
  // Removes the Open call of the constructor, so the sequence below starts with the request
  // itself.
  Forget();
  EXPECT_EQ(client.HttpGet("http://s.example/a", "X-Caller: 1\r\n"), "ok\r\n");
  EXPECT_EQ(client.m_nStatusCode, 200);

  // The list has to be on the session before OpenUrl, which already sends the request. Restoring
  // the system settings and setting the credentials come after it, and SendRequest then repeats
  // the request with those credentials in place.
  EXPECT_EQ(NamesWithoutReads(),
            (std::vector<std::string>{"CrackUrl", "SetProxyOption", "OpenUrl", "SetProxyOption",
                                      "SetTextOption", "SetTextOption", "SendRequest",
                                      "QueryStatusCode", "CloseHandle"}));
  const auto proxy = internet.Named("SetProxyOption");
  EXPECT_EQ(proxy[0].handle, FakeInternet::kSession);
  EXPECT_EQ(proxy[0].text, "proxy.example:3128");
  EXPECT_EQ(proxy[1].number, kInternetOpenTypePreconfig);
  EXPECT_EQ(proxy[1].text, "");
  // The caller's X-Caller header is absent from the block: a proxied GET replaces the caller's
  // headers and does not add to them.
  const auto open = internet.Named("OpenUrl")[0];
  EXPECT_EQ(open.handle, FakeInternet::kSession);
  EXPECT_EQ(open.text, "http://s.example/a");
  EXPECT_EQ(open.more, "Accept: */*\r\nProxy-authorization: Basic dTpw\r\n");
  EXPECT_EQ(open.number, 1u) << "context";
  EXPECT_EQ(open.extra, 0u) << "no flags";
  const auto options = internet.Named("SetTextOption");
  // OpenUrl is recorded with the session it was called on, so the request handle is taken from a
  // later call made on the request.
  const InternetHandle request = internet.Named("QueryStatusCode")[0].handle;
  EXPECT_EQ(options[0].handle, request);
  EXPECT_EQ(options[0].number, kInternetOptionProxyUsername);
  EXPECT_EQ(options[0].text, "hu");
  EXPECT_EQ(options[1].handle, request);
  EXPECT_EQ(options[1].number, kInternetOptionProxyPassword);
  EXPECT_EQ(options[1].text, "hp");
  const auto send = internet.Named("SendRequest")[0];
  EXPECT_EQ(send.handle, request);
  // The second send passes neither headers nor a body of its own.
  EXPECT_EQ(send.text, "");
  EXPECT_EQ(send.more, "");
  EXPECT_EQ(internet.Named("CloseHandle")[0].handle, request);
  EXPECT_EQ(internet.OpenHandles(), 1u) << "only the session stays open";
}

TEST_F(HttpClientTest, DirectGetOpensTheUrlWithTheCallersHeadersOrNone) {
  // The last line has no line feed, yet it comes back with CRLF like the others: "a\nb" gives
  // "a\r\nb\r\n".
  internet.body = "a\nb";
  internet.status = 404;
  CHttpClient client(internet, settings);
  Forget();
  EXPECT_EQ(client.HttpGet("http://s.example/a", "Cookie: x=1\r\n"), "a\r\nb\r\n")
      << "a status of 400 or more is no failure of the client";
  EXPECT_EQ(client.m_nStatusCode, 404);
  EXPECT_EQ(NamesWithoutReads(),
            (std::vector<std::string>{"CrackUrl", "OpenUrl", "QueryStatusCode", "CloseHandle"}));
  EXPECT_EQ(internet.Named("OpenUrl")[0].more, "Cookie: x=1\r\n");
  client.HttpGet("http://s.example/a", "");
  // The calls were not cleared in between, so this GET's OpenUrl is the second one, at index 1.
  EXPECT_EQ(internet.Named("OpenUrl")[1].more, "");
}

TEST_F(HttpClientTest, ProxyCredentialOptionsFollowTheirSettingsAndOutcomes) {
  // No WinInet user name: no credential option at all.
  ProxySettings("http:proxyPassword=hp\r\n");
  {
    // A new client per block starts from a fresh session, so no proxy option carries over from the
    // previous case.
    CHttpClient client(internet, settings);
    client.HttpGet("http://s.example/", "");
    EXPECT_TRUE(internet.Named("SetTextOption").empty());
    EXPECT_EQ(internet.Named("SendRequest").size(), 1u) << "the request is sent again in any case";
  }
  // A user name that cannot be set: no password either; the request goes on.
  ProxySettings("http:proxyUsername=hu\r\nhttp:proxyPassword=hp\r\n");
  internet.failing = {"SetTextOption43"};
  Forget();
  {
    CHttpClient client(internet, settings);
    internet.body = "x";
    EXPECT_EQ(client.HttpGet("http://s.example/", ""), "x\r\n");
    // The single attempt is the user name. Its failure skips the password, since a password
    // without its user would be of no use.
    ASSERT_EQ(internet.Named("SetTextOption").size(), 1u);
    EXPECT_EQ(internet.Named("SetTextOption")[0].number, kInternetOptionProxyUsername);
  }
  // The system settings cannot be restored: no credentials are set.
  internet.failing = {"SetProxyOption"};
  Forget();
  {
    CHttpClient client(internet, settings);
    client.HttpGet("http://s.example/", "");
    EXPECT_TRUE(internet.Named("SetTextOption").empty());
    // The failing name covers setting the proxy list as well as restoring the settings, and
    // neither failure stops the GET.
    EXPECT_EQ(client.m_nStatusCode, 200);
  }
}

TEST_F(HttpClientTest, PostSendsTheBodyBytesWithTheTwoHeadersWithoutFollowingRedirects) {
  Settings("enableProxy=false\r\n");
  internet.status = 302;
  internet.body = "moved\n";
  CHttpClient client(internet, settings);
  // The explicit length of 2 keeps the zero byte, at which a plain literal would end. The total is
  // 6 ASCII bytes, two characters of 3 UTF-8 bytes each, and 2 more: 14.
  client.m_strPostData = std::string("a=1&b=") + Utf8(u8"保存") + std::string("\0z", 2);
  Forget();
  EXPECT_EQ(client.HttpPost("http://s.example:8080/vellumo/rest"), "moved\r\n");
  EXPECT_EQ(client.m_nStatusCode, 302);

  // Even without a proxy the session option is set, to direct, and this happens after the request
  // is opened but before it is sent.
  EXPECT_EQ(NamesWithoutReads(),
            (std::vector<std::string>{"CrackUrl", "Connect", "OpenRequest", "SetProxyOption",
                                      "AddRequestHeaders", "AddRequestHeaders", "SendRequest",
                                      "QueryStatusCode", "CloseHandle", "CloseHandle"}));
  const auto connect = internet.Named("Connect")[0];
  EXPECT_EQ(connect.handle, FakeInternet::kSession);
  EXPECT_EQ(connect.text, "s.example");
  EXPECT_EQ(connect.number, 8080u);
  EXPECT_EQ(connect.extra, kInternetServiceHttp);
  EXPECT_EQ(connect.more, "1") << "context";
  const auto request = internet.Named("OpenRequest")[0];
  EXPECT_EQ(request.text, "POST HTTP/1.1");
  EXPECT_EQ(request.more, "/vellumo/rest");
  EXPECT_EQ(request.extra, kPostFlags);
  EXPECT_EQ(request.number, 1u) << "context";
  const auto headers = internet.Named("AddRequestHeaders");
  EXPECT_EQ(headers[0].text, "Content-Type:   application/x-www-form-urlencoded");
  EXPECT_EQ(headers[0].number, kHttpAddreqFlagAddIfNew);
  EXPECT_EQ(headers[1].text, "Accept:   */*");
  EXPECT_EQ(headers[1].number, kHttpAddreqFlagAddIfNew);
  const auto send = internet.Named("SendRequest")[0];
  EXPECT_EQ(send.text, "");
  EXPECT_EQ(send.more, client.m_strPostData) << "bytes as they stand, zero byte included";
  EXPECT_EQ(client.m_strPostData.size(), 14u);
  // The request is released before its connection.
  const auto closes = internet.Named("CloseHandle");
  EXPECT_EQ(closes[0].handle, send.handle);
  // OpenRequest is recorded with the connection it was called on, so this shows the connection
  // closing second.
  EXPECT_EQ(closes[1].handle, request.handle);
  EXPECT_EQ(internet.OpenHandles(), 1u);
}

TEST_F(HttpClientTest, ProxiedPostSetsCredentialsButNoProxyList) {
  ProxySettings("http:proxyUsername=hu\r\nhttp:proxyPassword=hp\r\n");
  CHttpClient client(internet, settings);
  Forget();
  client.HttpPost("http://s.example/a");
  // The credentials are set before the headers and the send, so unlike a GET the POST needs just
  // one send.
  EXPECT_EQ(NamesWithoutReads(),
            (std::vector<std::string>{"CrackUrl", "Connect", "OpenRequest", "SetProxyOption",
                                      "SetTextOption", "SetTextOption", "AddRequestHeaders",
                                      "AddRequestHeaders", "SendRequest", "QueryStatusCode",
                                      "CloseHandle", "CloseHandle"}));
  const auto proxy = internet.Named("SetProxyOption");
  ASSERT_EQ(proxy.size(), 1u);
  EXPECT_EQ(proxy[0].number, kInternetOpenTypePreconfig);
  ASSERT_EQ(internet.Named("SetTextOption").size(), 2u);
  EXPECT_EQ(internet.Named("SetTextOption")[0].handle, internet.Named("SendRequest")[0].handle);
}

// The session's proxy option outlives each call and is changed only as the
// table of calls and decisions says.
TEST_F(HttpClientTest, SessionProxyOptionCarriesFromCallToCall) {
  using State = FakeInternet::ProxyState;
  // Built before any settings file is written; the later requests of this same client must still
  // see each new file.
  CHttpClient client(internet, settings);
  EXPECT_EQ(internet.SessionProxy(), (State{kInternetOpenTypePreconfig, ""})) << "fresh client";

  Settings("enableProxy=false\r\n");
  client.HttpPost("http://192.168.1.5/rest");
  EXPECT_EQ(internet.SessionProxy(), (State{kInternetOpenTypeDirect, ""})) << "POST without proxy";
  client.HttpGet("http://s.example/", "");
  EXPECT_EQ(internet.SessionProxy(), (State{kInternetOpenTypeDirect, ""}))
      << "a GET without proxy leaves the direct mode of the POST before it";

  ProxySettings();
  // The list is on the session only during this call. Afterwards the system settings replace it,
  // which also ends the direct mode left by the earlier POST.
  client.HttpGet("http://s.example/", "");
  EXPECT_EQ(internet.SessionProxy(), (State{kInternetOpenTypePreconfig, ""})) << "GET with proxy";
  client.HttpGet("http://192.168.1.5/", "");
  EXPECT_EQ(internet.SessionProxy(), (State{kInternetOpenTypePreconfig, ""})) << "GET without proxy";
  // The file still says enableProxy=true, but the private address wins and the POST switches the
  // session to direct.
  client.HttpPost("http://10.0.0.3/rest");
  EXPECT_EQ(internet.SessionProxy(), (State{kInternetOpenTypeDirect, ""}));
  client.HttpPost("http://s.example/rest");
  EXPECT_EQ(internet.SessionProxy(), (State{kInternetOpenTypePreconfig, ""})) << "POST with proxy";
}

TEST_F(HttpClientTest, GetFailuresGiveStatus500AndTheLinesReadBeforeThem) {
  internet.body = "a\nbc\nd";
  CHttpClient client(internet, settings);

  internet.failing = {"OpenUrl"};
  EXPECT_EQ(client.HttpGet("http://s.example/", ""), "");
  EXPECT_EQ(client.m_nStatusCode, 500);

  // Nothing is returned although a body is waiting: the status is queried before any reading, and
  // its failure ends the request.
  internet.failing = {"QueryStatusCode"};
  EXPECT_EQ(client.HttpGet("http://s.example/", ""), "");
  EXPECT_EQ(client.m_nStatusCode, 500);

  internet.failing = {};
  // Two reads succeed and give "a" and "bc"; the third fails. The lines already read are kept, but
  // the 200 read earlier gives way to 500.
  internet.readsBeforeFailure = 2;
  EXPECT_EQ(client.HttpGet("http://s.example/", ""), "a\r\nbc\r\n");
  EXPECT_EQ(client.m_nStatusCode, 500);

  internet.readsBeforeFailure = -1;
  // A direct GET makes no SendRequest call, so this failure is reached only with the proxy
  // settings written next.
  internet.failing = {"SendRequest"};
  ProxySettings();
  EXPECT_EQ(client.HttpGet("http://s.example/", ""), "") << "the second send of a proxied GET";
  EXPECT_EQ(client.m_nStatusCode, 500);
  // One count covers all the failures above: each of them must have closed its request and left
  // just the session.
  EXPECT_EQ(internet.OpenHandles(), 1u);
}

// The system's text is ANSI code page, the fixed text UTF-8: the client says
// which one it gave, so that its caller can show either intact.
TEST_F(HttpClientTest, PostFailureGivesTheSystemTextWith404OrTheFixedTextWith500) {
  CHttpClient client(internet, settings);
  // The text is stored under the error code of a refused connection. These bytes are not valid
  // UTF-8, so any conversion on the way would show.
  internet.errorTexts[kErrorInternetCannotConnect] = "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\r\n";
  internet.failing = {"Connect"};
  EXPECT_EQ(client.HttpPost("http://s.example/"), "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\r\n")
      << "the system's text as it stands";
  EXPECT_EQ(client.m_nStatusCode, 404);
  EXPECT_TRUE(client.PostGaveSystemText());

  const std::string fixed = Utf8(u8"无法连接到目标服务器");
  // With no system text for the error, even a failing Connect falls back to the fixed text, and
  // the status changes from 404 to 500.
  internet.errorTexts.clear();
  // The same client has just reported system text, so each round also proves that the flag is set
  // anew by every POST.
  for (const char* step : {"Connect", "OpenRequest", "SendRequest", "QueryStatusCode"}) {
    internet.failing = {step};
    EXPECT_EQ(client.HttpPost("http://s.example/"), fixed) << step;
    EXPECT_EQ(client.m_nStatusCode, 500) << step << ": a failure must not look like success";
    EXPECT_FALSE(client.PostGaveSystemText()) << step << ": the fixed text is UTF-8";
  }
  internet.failing = {};
  internet.body = "partial\nrest";
  // One line is read before the failure. Unlike a GET, a POST drops it and returns the error text
  // alone.
  internet.readsBeforeFailure = 1;
  EXPECT_EQ(client.HttpPost("http://s.example/"), fixed);
  EXPECT_EQ(client.m_nStatusCode, 500) << "even after status 200 was read";
  EXPECT_EQ(internet.OpenHandles(), 1u);
}

TEST_F(HttpClientTest, HeaderFailureDoesNotStopThePost) {
  // Both headers are refused, yet the request is still sent: the result of adding them does not
  // decide the outcome.
  internet.failing = {"AddRequestHeaders"};
  internet.body = "done";
  CHttpClient client(internet, settings);
  EXPECT_EQ(client.HttpPost("http://s.example/"), "done\r\n");
  EXPECT_EQ(client.m_nStatusCode, 200);
}

TEST_F(HttpClientTest, SessionThatCouldNotOpenFailsEveryRequestWithoutTouchingTheProcessSettings) {
  // Has to be set before the client is built, because the constructor opens the session.
  internet.failing = {"Open"};
  CHttpClient client(internet, settings);
  ProxySettings("http:proxyUsername=hu\r\n");
  EXPECT_EQ(client.HttpGet("http://s.example/", ""), "");
  EXPECT_EQ(client.m_nStatusCode, 500);
  EXPECT_EQ(client.HttpPost("http://s.example/"), Utf8(u8"无法连接到目标服务器"));
  EXPECT_EQ(client.m_nStatusCode, 500);
  // WinInet applies an option set on a null handle to the whole process. The proxy settings above
  // would lead to such a call if the client did not stop first.
  for (const auto& call : internet.calls) EXPECT_NE(call.name, "SetProxyOption");
  EXPECT_TRUE(internet.Named("Connect").empty());
}

TEST_F(HttpClientTest, UrlThatCannotBeSplitGoesByTheSettingAndFailsInWinInet) {
  ProxySettings();
  // The fake would accept any text, so these two steps are made to fail as WinInet would for such
  // a URL.
  internet.failing = {"OpenUrl", "Connect"};
  CHttpClient client(internet, settings);
  client.HttpGet("not a url", "");
  EXPECT_EQ(internet.Named("SetProxyOption")[0].number, kInternetOpenTypeProxy)
      << "an empty host is no private address";
  EXPECT_EQ(client.m_nStatusCode, 500);
  client.HttpPost("not a url");
  // The POST does not stop when splitting fails: it goes on to Connect with an empty host and
  // takes its error from there.
  EXPECT_EQ(internet.Named("Connect")[0].text, "");
  EXPECT_EQ(client.m_nStatusCode, 500);
}

TEST_F(HttpClientTest, OverLongProxyListIsNotSetAndTheGetGoesOn) {
  // The address leaves room for ":3128", which is 5 characters: 1018 + 5 = 1023, the longest list
  // that is set.
  const std::string addr(kMaxProxyText - 5, 'a');
  Settings("enableProxy=true\r\naddr=" + addr + "\r\nport=3128\r\n");
  internet.body = "x";
  CHttpClient client(internet, settings);
  client.HttpGet("http://s.example/", "");
  EXPECT_EQ(internet.Named("SetProxyOption")[0].text, addr + ":3128") << "1023 bytes fit";

  // One more character makes 1024, so the list is dropped whole and not cut short.
  Settings("enableProxy=true\r\naddr=" + addr + "a\r\nport=3128\r\n");
  Forget();
  EXPECT_EQ(client.HttpGet("http://s.example/", ""), "x\r\n");
  const auto proxy = internet.Named("SetProxyOption");
  ASSERT_EQ(proxy.size(), 1u);
  EXPECT_EQ(proxy[0].number, kInternetOpenTypePreconfig) << "only the credentials step";
  EXPECT_EQ(client.m_nStatusCode, 200);
}

TEST_F(HttpClientTest, OverLongWinInetCredentialsAreNotUsed) {
  const std::string fits(kMaxProxyText, 'u');
  const std::string over(kMaxProxyText + 1, 'u');
  struct Case {
    std::string user, password;
    std::size_t options;
  };
  // The limit holds for each text by itself. One that is too long disables both options, so a
  // fitting user name is not set without its password.
  for (const Case& c : {Case{fits, fits, 2}, Case{over, "p", 0}, Case{"u", over, 0}}) {
    ProxySettings("http:proxyUsername=" + c.user + "\r\nhttp:proxyPassword=" + c.password + "\r\n");
    CHttpClient client(internet, settings);
    Forget();
    client.HttpGet("http://s.example/", "");
    EXPECT_EQ(internet.Named("SetTextOption").size(), c.options) << c.user.size() << "/" << c.password.size();
    EXPECT_EQ(internet.Named("SendRequest").size(), 1u);
    // The GET and the POST are counted separately, as each sets the credentials on its own
    // request.
    Forget();
    client.HttpPost("http://s.example/");
    EXPECT_EQ(internet.Named("SetTextOption").size(), c.options);
    EXPECT_EQ(client.m_nStatusCode, 200);
  }
}

TEST_F(HttpClientTest, OverLongBasicCredentialsLeaveTheAuthorizationLineOut) {
  // With the colon this makes 200 + 1 + 56 = 257 characters, more than the Basic credentials may
  // have, although each part alone is short.
  ProxySettings("proxyusername=" + std::string(200, 'u') + "\r\nproxypassword=" + std::string(56, 'p') + "\r\n");
  CHttpClient client(internet, settings);
  client.HttpGet("http://s.example/", "");
  // The block keeps its closing empty line, just as it does when no user is configured.
  EXPECT_EQ(internet.Named("OpenUrl")[0].more, "Accept: */*\r\n\r\n");
  EXPECT_EQ(internet.Named("SendRequest").size(), 1u);
}

}  // namespace
