// Tests of the session cookie: reading JSESSIONID from a cookie string, and
// what setting and clearing it ask of WinInet and the settings.
#include "server_session.h"

#include <gtest/gtest.h>

#include "capture_fixture.h"

namespace {

struct CookieCase {
  const char* cookies;
  const char* value;
};

void PrintTo(const CookieCase& cookie, std::ostream* out) { *out << ::testing::PrintToString(cookie.cookies); }

class CookieValue : public ::testing::TestWithParam<CookieCase> {};

TEST_P(CookieValue, IsTheTextAfterTheEqualsSignUpToTheNextSemicolon) {
  EXPECT_EQ(GetCookieValue(GetParam().cookies, "JSESSIONID"), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Cookies, CookieValue,
    ::testing::Values(CookieCase{"JSESSIONID=ABC123", "ABC123"},
                      CookieCase{"JSESSIONID=ABC123;", "ABC123"},
                      CookieCase{"a=1; JSESSIONID=ABC123; b=2", "ABC123"},
                      // A longer name holding the name is the first match.
                      CookieCase{"OLDJSESSIONID=old; JSESSIONID=new", "old"},
                      CookieCase{"JSESSIONID_X=x;JSESSIONID=y", "x"},
                      // Untrimmed: blanks and quotes stay.
                      CookieCase{"JSESSIONID= \"ABC\" ; b=2", " \"ABC\" "},
                      // Cut at the first CR or LF: the last line of a block
                      // whose lines all end in CR LF, or in LF; none at all.
                      CookieCase{"JSESSIONID=ABC\r\n", "ABC"},
                      CookieCase{"JSESSIONID=ABC\n", "ABC"},
                      CookieCase{"JSESSIONID=ABC", "ABC"},
                      CookieCase{"a=1; JSESSIONID=ABC\r\n; b=2", "ABC"},
                      CookieCase{"JSESSIONID=AB\rC\nD", "AB"},
                      CookieCase{"JSESSIONID=\r\nABC", ""},
                      CookieCase{"JSESSIONID=", ""},
                      // Missing name, missing "=", a ";" before the "=".
                      CookieCase{"a=1; b=2", ""},
                      CookieCase{"JSESSIONID", ""},
                      CookieCase{"JSESSIONID; a=1", ""},
                      CookieCase{"", ""}));

TEST(CookieValue, SearchesFromTwoCharactersAfterTheName) {
  // The search for "=" starts inside the name itself, so the shortest texts
  // that hold the name still give a value or nothing, never a fault.
  EXPECT_EQ(GetCookieValue("ab", "ab"), "");
  EXPECT_EQ(GetCookieValue("a", "a"), "");
  EXPECT_EQ(GetCookieValue("a=b", "a"), "");  // the "=" lies before p + 2
  EXPECT_EQ(GetCookieValue("ab=c", "ab"), "c");
}

class ServerSessionTest : public ::testing::Test, protected CaptureInstallation {};

TEST_F(ServerSessionTest, ApplySetsTheCookieOfTheWebApplicationInASessionHeldForTheCall) {
  std::string sessionId = "old";
  ApplySessionCookie(internet, settings, "a=1; JSESSIONID=ABC123; b=2", sessionId);
  EXPECT_EQ(sessionId, "ABC123");
  EXPECT_EQ(internet.Names(), (std::vector<std::string>{"Open", "SetCookie", "CloseHandle"}));
  const auto cookie = internet.Named("SetCookie");
  EXPECT_EQ(cookie[0].text, "http://127.0.0.1:8087/vellumo/");
  EXPECT_EQ(cookie[0].more, "JSESSIONID=ABC123");
  EXPECT_EQ(internet.Named("Open")[0].number, kInternetOpenTypePreconfig);
  EXPECT_EQ(internet.OpenHandles(), 0u);
}

TEST_F(ServerSessionTest, ACookieStringWithoutTheSessionSetsAnEmptyCookie) {
  std::string sessionId = "old";
  ApplySessionCookie(internet, settings, "a=1", sessionId);
  EXPECT_EQ(sessionId, "");
  EXPECT_EQ(internet.Named("SetCookie").at(0).more, "JSESSIONID=");
}

TEST_F(ServerSessionTest, ClearEmptiesCookieAndIdAndSwitchesAutomaticSavingOff) {
  SetAppSetting("autoflag", "1");
  std::string sessionId = "ABC123";
  internet.failing = {"SetCookie"};  // a refused cookie changes nothing of the rest
  ClearSession(internet, settings, sessionId);
  EXPECT_EQ(sessionId, "");
  EXPECT_EQ(internet.Named("SetCookie").at(0).more, "JSESSIONID=");
  EXPECT_EQ(settings.GetAppSetting("autoflag"), "0");
  EXPECT_EQ(SessionBearingUrl(settings, kEntryPagePath, sessionId),
            "http://127.0.0.1:8087/vellumo/html/form/addRecordWebPage.jsp;jsessionid=");
}

TEST_F(ServerSessionTest, SessionBearingAddressesKeepAnIdFromEscapingItsParameter) {
  EXPECT_EQ(SessionBearingUrl(settings, kAddRecordPagePath, "A1b2.C3-d_~"),
            "http://127.0.0.1:8087/vellumo/html/form/addRecordNormal.jsp;jsessionid=A1b2.C3-d_~");
  // Blanks, quotes, path and query characters and line ends come from the
  // browser's cookies: they are encoded, the id stays one parameter value.
  EXPECT_EQ(SessionBearingUrl(settings, kEntryPagePath, " \"x\"/../admin?a#b\r\n%"),
            "http://127.0.0.1:8087/vellumo/html/form/addRecordWebPage.jsp;jsessionid="
            "%20%22x%22%2F..%2Fadmin%3Fa%23b%0D%0A%25");
}

}  // namespace
