// Tests of the proxy decision and the proxy texts.
#include "http_proxy.h"

#include <gtest/gtest.h>

namespace {

// Checks the pure functions behind the proxy choice with plain strings, needing neither a client
// nor a settings file. UsesProxy takes a host and the raw setting, while BuildProxyHeaders and
// BuildProxyList produce the texts a proxied request needs. The limits are tested at the last
// length that fits and one beyond.
struct Decision {
  const char* host;
  const char* enableProxy;
  bool proxied;
};

class ProxyDecision : public ::testing::TestWithParam<Decision> {};

TEST_P(ProxyDecision, FollowsThePrivatePrefixesAndTheExactSetting) {
  EXPECT_EQ(UsesProxy(GetParam().host, GetParam().enableProxy), GetParam().proxied)
      << GetParam().host << " enableProxy=\"" << GetParam().enableProxy << "\"";
}

// An empty host matches no private prefix, so the setting alone decides. The setting is compared
// untrimmed: " true" and "true " both mean no proxy.
INSTANTIATE_TEST_SUITE_P(
    Hosts, ProxyDecision,
    ::testing::Values(Decision{"192.168.1.5", "true", false}, Decision{"169.254.0.9", "true", false},
                      Decision{"10.0.0.1", "true", false}, Decision{"172.16.4.4", "true", false},
                      Decision{"192.1681.example", "true", false},  // first seven characters only
                      Decision{"10.10.0.1", "true", true}, Decision{"10.1.2.3", "true", true},
                      Decision{"172.20.0.1", "true", true}, Decision{"172.17.0.1", "true", true},
                      Decision{"127.0.0.1", "true", true}, Decision{"localhost", "true", true},
                      Decision{"", "true", true}, Decision{"example.com", "true", true},
                      Decision{"example.com", "True", false}, Decision{"example.com", " true", false},
                      Decision{"example.com", "true ", false}, Decision{"example.com", "", false},
                      Decision{"example.com", "false", false}));

TEST(ProxyHeaders, BlockWithUserCarriesBasicCredentialsAndWithoutUserAnEmptyLine) {
  EXPECT_EQ(BuildProxyHeaders("u", "p"), "Accept: */*\r\nProxy-authorization: Basic dTpw\r\n");
  // An empty password still gives credentials: "u:" encodes to "dTo=". Only a missing user leaves
  // the line out.
  EXPECT_EQ(BuildProxyHeaders("u", ""), "Accept: */*\r\nProxy-authorization: Basic dTo=\r\n");
  EXPECT_EQ(BuildProxyHeaders("", "p"), "Accept: */*\r\n\r\n");
  EXPECT_EQ(BuildProxyHeaders("", ""), "Accept: */*\r\n\r\n");
}

TEST(ProxyHeaders, CredentialsLongerThanTheirWorkAreaAreLeftOut) {
  const std::string user(100, 'u');
  // The colon takes one character of the limit, so user, colon and password together fill it
  // exactly.
  const std::string fits(kMaxBasicCredentials - user.size() - 1, 'p');
  EXPECT_NE(BuildProxyHeaders(user, fits).find("Proxy-authorization: Basic "), std::string::npos);
  EXPECT_EQ(BuildProxyHeaders(user, fits + "p"), "Accept: */*\r\n\r\n");
  EXPECT_EQ(BuildProxyHeaders(std::string(10000, 'u'), "p"), "Accept: */*\r\n\r\n");
}

TEST(ProxyList, JoinsAddressAndPortUpToItsLimit) {
  EXPECT_EQ(BuildProxyList("proxy.example", "3128"), "proxy.example:3128");
  // Empty parts are not rejected; the colon is written regardless.
  EXPECT_EQ(BuildProxyList("", ""), ":");
  const std::string addr(kMaxProxyText - 5, 'a');
  EXPECT_EQ(BuildProxyList(addr, "3128"), addr + ":3128");
  // Too long a list gives no value at all, never a shortened one.
  EXPECT_EQ(BuildProxyList(addr + "a", "3128"), std::nullopt);
}

}  // namespace
