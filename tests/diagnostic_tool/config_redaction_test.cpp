// Tests of the redaction of secret values in the settings files of the report.
#include "config_redaction.h"

#include <gtest/gtest.h>

namespace {

// Checks the two steps of redaction: deciding by its name whether a setting is secret, and
// replacing the values of such settings in a file's text. The decision looks for telling words
// anywhere in the name and ignores letter case, so "pass" or "us er" is not enough. The
// replacement works line by line and must leave other lines, spacing and line ends byte for byte
// as they were.
TEST(ConfigRedactionTest, SecretNamesInAnyLetterCase) {
  for (const char* name : {"http.proxyPassword", "https.proxyPASSWORD", "socksProxyPassword",
                           "dbPasswd", "PWD", "apiSecret", "Token", "accessTOKEN",
                           "http.proxyUsername", "socksProxyUserName", "USER", "mailuser"})
    EXPECT_TRUE(IsSecretName(name)) << name;
  for (const char* name : {"http.proxyHost", "socksProxyPort", "enableProxy", "localPort",
                           "productName", "pass", "us er", ""})
    EXPECT_FALSE(IsSecretName(name)) << name;
}

TEST(ConfigRedactionTest, SecretValuesAreReplacedAndEverythingElseKept) {
  // The name ends at the first equals sign, so "p=a ss=word " is replaced whole and nothing after
  // a later sign survives. An empty value gets the stars too. "[user]" and the line without a sign
  // stay although they contain a telling word, and the last line gains no line end.
  const std::string file =
      "[vellumo]\r\n"
      "enableProxy=true\r\n"
      "http.proxyHost=proxy.example.com\r\n"
      "http.proxyUsername=张三 domain\\user\r\n"
      "http.proxyPassword=p=a ss=word \r\n"
      " https.proxyPASSWORD = spaced value \r\n"
      "socksProxyUserName==leading equals\r\n"
      "apiToken=\r\n"
      "no equals sign password line\r\n"
      "\r\n"
      "[user]\n"
      "name=kept\n"
      "Secret=last line without end";
  EXPECT_EQ(RedactConfigText(file),
            "[vellumo]\r\n"
            "enableProxy=true\r\n"
            "http.proxyHost=proxy.example.com\r\n"
            "http.proxyUsername=******\r\n"
            "http.proxyPassword=******\r\n"
            " https.proxyPASSWORD =******\r\n"
            "socksProxyUserName=******\r\n"
            "apiToken=******\r\n"
            "no equals sign password line\r\n"
            "\r\n"
            "[user]\n"
            "name=kept\n"
            "Secret=******");
}

TEST(ConfigRedactionTest, EmptyTextAndBareLineEnds) {
  EXPECT_EQ(RedactConfigText(""), "");
  // Mixed line ends come back unchanged; nothing is normalised to one kind.
  EXPECT_EQ(RedactConfigText("\n\r\n"), "\n\r\n");
  EXPECT_EQ(RedactConfigText("pwd=x\n"), "pwd=******\n");
}

}  // namespace
