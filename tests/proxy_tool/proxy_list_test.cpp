// Tests of the proxy list parser: a table of lists and the fields they give.
#include "proxy_list.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ListCase {
  const char* list;
  const char* httpHost;
  const char* httpPort;
  const char* httpsHost;
  const char* httpsPort;
  const char* socksHost;
  const char* socksPort;
};

// Shown in test names and failures as the list itself.
void PrintTo(const ListCase& c, std::ostream* out) { *out << '"' << c.list << '"'; }

class ParseProxyListTable : public ::testing::TestWithParam<ListCase> {};

TEST_P(ParseProxyListTable, FillsHostsAndPorts) {
  const ListCase& c = GetParam();
  ProxyFields fields;
  fields.m_strHttpHost = "old";
  fields.m_strSocksPort = "9";
  ParseProxyList(c.list, fields);
  EXPECT_EQ(fields.m_strHttpHost, c.httpHost);
  EXPECT_EQ(fields.m_strHttpPort, c.httpPort);
  EXPECT_EQ(fields.m_strHttpsHost, c.httpsHost);
  EXPECT_EQ(fields.m_strHttpsPort, c.httpsPort);
  EXPECT_EQ(fields.m_strSocksHost, c.socksHost);
  EXPECT_EQ(fields.m_strSocksPort, c.socksPort);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ParseProxyListTable,
    ::testing::Values(
        // Per protocol; the ftp item is ignored.
        ListCase{"http=h1:81;https=h2:82;ftp=h3:83;socks=h4:84", "h1", "81", "h2", "82", "h4", "84"},
        // One proxy for all.
        ListCase{"h:8080", "h", "8080", "h", "8080", "h", "8080"},
        // No "http=" in it: one proxy for all, whose host is the text before the colon.
        ListCase{"https=h:443", "https=h", "443", "https=h", "443", "https=h", "443"},
        // An http item without a colon: empty host, the whole item as port;
        // the per-protocol form empties the pairs that no item names.
        ListCase{"http=h1", "", "http=h1", "", "", "", ""},
        // A later item for the same protocol replaces the earlier one.
        ListCase{"http=a:1;http=b:2;socks=s:5;socks=t:6", "b", "2", "", "", "t", "6"},
        // Empty items, a trailing separator and case-differing names are ignored.
        ListCase{";HTTPS=x:1;http=h:80;;", "h", "80", "", "", "", ""},
        // A colon before the host start: empty host (a backwards range).
        ListCase{"http=:8;https:9;socks=s", "", "8", "", "9", "", "socks=s"},
        // Without any colon the single form has an empty host.
        ListCase{"proxyhost", "", "proxyhost", "", "proxyhost", "", "proxyhost"},
        ListCase{"", "", "", "", "", "", ""},
        // Only the first colon splits: the rest belongs to the port.
        ListCase{"http=h:1:2;socks=[::1]:3", "h", "1:2", "", "", "[", ":1]:3"}));

TEST(ParseProxyList, KeepsUserNamesPasswordsAndTheUseProxyFlag) {
  ProxyFields fields;
  fields.m_bUseProxy = 0;
  fields.m_strHttpUser = "u1";
  fields.m_strHttpPassword = " p1";
  fields.m_strHttpsUser = "u2";
  fields.m_strHttpsPassword = "p2";
  fields.m_strSocksUser = "u3";
  fields.m_strSocksPassword = "p3";
  ParseProxyList("http=h1:81;https=h2:82", fields);
  ParseProxyList("h:8080", fields);
  EXPECT_EQ(fields.m_bUseProxy, 0);
  EXPECT_EQ(fields.m_strHttpUser, "u1");
  EXPECT_EQ(fields.m_strHttpPassword, " p1");
  EXPECT_EQ(fields.m_strHttpsUser, "u2");
  EXPECT_EQ(fields.m_strHttpsPassword, "p2");
  EXPECT_EQ(fields.m_strSocksUser, "u3");
  EXPECT_EQ(fields.m_strSocksPassword, "p3");
}

}  // namespace
