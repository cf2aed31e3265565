// Tests of browser proxy detection and loading against a scripted WinHTTP.
#include "browser_proxy.h"

#include <gtest/gtest.h>

#include "fake_winhttp.h"

namespace {

// Presets the ticked box, all six credentials and some hosts and ports with recognisable old
// values, so a test can tell a kept field from one that was replaced or emptied.
ProxyFields FilledFields() {
  ProxyFields fields;
  fields.m_bUseProxy = 1;
  fields.m_strHttpHost = "old";
  fields.m_strHttpPort = "1";
  fields.m_strHttpUser = "u1";
  fields.m_strHttpPassword = "p1";
  fields.m_strHttpsUser = "u2";
  fields.m_strHttpsPassword = "p2";
  fields.m_strSocksHost = "oldsocks";
  fields.m_strSocksUser = "u3";
  fields.m_strSocksPassword = "p3";
  return fields;
}

// Compares with the values set by FilledFields, so it fits only fields that started there.
void ExpectCredentialsKept(const ProxyFields& fields) {
  EXPECT_EQ(fields.m_strHttpUser, "u1");
  EXPECT_EQ(fields.m_strHttpPassword, "p1");
  EXPECT_EQ(fields.m_strHttpsUser, "u2");
  EXPECT_EQ(fields.m_strHttpsPassword, "p2");
  EXPECT_EQ(fields.m_strSocksUser, "u3");
  EXPECT_EQ(fields.m_strSocksPassword, "p3");
}

// Auto-detect and the bypass list stay set through all three checks. The first check shows that
// they alone give false, so each later true comes from the proxy list or the script address.
TEST(DetectBrowserProxy, ProxyListOrScriptCountsAutoDetectAndBypassDoNot) {
  FakeWinHttp http;
  http.ieConfig.autoDetect = true;
  http.ieConfig.proxyBypass = u"<local>";
  EXPECT_FALSE(DetectBrowserProxy(http));
  http.ieConfig.proxy = u"h:8080";
  EXPECT_TRUE(DetectBrowserProxy(http));
  // The list is removed before the script address is set, so the script alone must give the last
  // true.
  http.ieConfig.proxy.reset();
  http.ieConfig.autoConfigUrl = u"http://127.0.0.1/proxy.pac";
  EXPECT_TRUE(DetectBrowserProxy(http));
  EXPECT_TRUE(http.openedAsync);
  EXPECT_EQ(http.OpenHandles(), 0);
}

TEST(DetectBrowserProxy, UnreadableSettingsCountAsNoProxy) {
  FakeWinHttp http;
  // A proxy list is set as well, so false can only come from the failed read.
  http.ieConfigFails = true;
  http.ieConfig.proxy = u"h:8080";
  EXPECT_FALSE(DetectBrowserProxy(http));
  EXPECT_EQ(http.OpenHandles(), 0);
}

TEST(LoadBrowserProxy, ProxyListTicksTheBoxAndFillsHostsAndPorts) {
  FakeWinHttp http;
  http.ieConfig.proxy = u"http=h1:81;https=h2:82;ftp=h3:83;socks=h4:84";
  ProxyFields fields = FilledFields();
  // Starts unticked, so the 1 expected below proves that loading ticked the box.
  fields.m_bUseProxy = 0;
  ASSERT_TRUE(LoadBrowserProxy(http, fields));
  EXPECT_EQ(fields.m_bUseProxy, 1);
  EXPECT_EQ(fields.m_strHttpHost, "h1");
  EXPECT_EQ(fields.m_strHttpsPort, "82");
  EXPECT_EQ(fields.m_strSocksHost, "h4");
  ExpectCredentialsKept(fields);
  EXPECT_EQ(http.OpenHandles(), 0);
}

// Finding neither a list nor a script is still a successful load: the box goes from 1 to 0 while
// the old host texts stay.
TEST(LoadBrowserProxy, AutoDetectOnlyUnticksTheBoxAndKeepsEveryText) {
  FakeWinHttp http;
  http.ieConfig.autoDetect = true;
  ProxyFields fields = FilledFields();
  ASSERT_TRUE(LoadBrowserProxy(http, fields));
  EXPECT_EQ(fields.m_bUseProxy, 0);
  EXPECT_EQ(fields.m_strHttpHost, "old");
  EXPECT_EQ(fields.m_strSocksHost, "oldsocks");
  ExpectCredentialsKept(fields);
}

TEST(LoadBrowserProxy, ScriptIsAskedForTheMakersAddress) {
  FakeWinHttp http;
  http.ieConfig.autoConfigUrl = u"http://127.0.0.1:9/proxy.pac";
  // The answer names no protocol, so it serves them all: "h:3128" gives the HTTP host h and also
  // the SOCKS port 3128.
  http.scriptAnswer.proxy = u"h:3128";
  ProxyFields fields = FilledFields();
  fields.m_bUseProxy = 0;
  ASSERT_TRUE(LoadBrowserProxy(http, fields));
  EXPECT_EQ(http.scriptUrl, u"http://127.0.0.1:9/proxy.pac");
  EXPECT_EQ(http.queriedUrl, kProxyQueryUrl);
  EXPECT_EQ(fields.m_bUseProxy, 1);
  EXPECT_EQ(fields.m_strHttpHost, "h");
  EXPECT_EQ(fields.m_strSocksPort, "3128");
  ExpectCredentialsKept(fields);
  EXPECT_EQ(http.OpenHandles(), 0);
}

// The scripted answer holds no proxy here. The load still succeeds and the box stays ticked, but
// the old host "old" and port "1" are emptied; only the credentials survive.
TEST(LoadBrowserProxy, DirectScriptAnswerTicksTheBoxWithEmptyHosts) {
  FakeWinHttp http;
  http.ieConfig.autoConfigUrl = u"http://127.0.0.1:9/proxy.pac";
  ProxyFields fields = FilledFields();
  ASSERT_TRUE(LoadBrowserProxy(http, fields));
  EXPECT_EQ(fields.m_bUseProxy, 1);
  EXPECT_EQ(fields.m_strHttpHost, "");
  EXPECT_EQ(fields.m_strHttpPort, "");
  EXPECT_EQ(fields.m_strSocksHost, "");
  ExpectCredentialsKept(fields);
}

TEST(LoadBrowserProxy, FailuresChangeNothing) {
  // The first pass fails at reading the settings. The second reads them and gets as far as the
  // script, which then fails. Both must leave the fields as they were and close every handle.
  for (bool settingsFail : {true, false}) {
    FakeWinHttp http;
    http.ieConfigFails = settingsFail;
    http.ieConfig.autoConfigUrl = u"http://127.0.0.1:9/proxy.pac";
    http.scriptFails = true;
    ProxyFields fields = FilledFields();
    EXPECT_FALSE(LoadBrowserProxy(http, fields));
    EXPECT_EQ(fields.m_bUseProxy, 1);
    EXPECT_EQ(fields.m_strHttpHost, "old");
    EXPECT_EQ(fields.m_strHttpPort, "1");
    ExpectCredentialsKept(fields);
    EXPECT_EQ(http.OpenHandles(), 0);
  }
}

}  // namespace
