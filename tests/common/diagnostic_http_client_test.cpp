// Tests of the diagnostic tool's reduced HTTP client.
#include "diagnostic_http_client.h"

#include <gtest/gtest.h>

#include "fake_internet.h"

namespace {

TEST(DiagnosticHttpClient, SetsTheConnectOptionsAndDirectModeBeforeEachGet) {
  FakeInternet internet;
  internet.body = "ok\n";
  CDiagnosticHttpClient client(internet);
  // The session is opened by the constructor, before any get, and both gets below share it.
  ASSERT_EQ(internet.Named("Open").size(), 1u);
  EXPECT_EQ(internet.Named("Open")[0].text, "OrvaneSetup");
  EXPECT_EQ(internet.Named("Open")[0].number, kInternetOpenTypePreconfig);
  // The second pass, with the calls cleared, shows that the options are set again for each get and
  // that empty headers are passed on as they are.
  for (const std::string& headers : {std::string("Cookie: a=b\r\n"), std::string()}) {
    internet.calls.clear();
    // The body arrives with a bare LF and is returned with CR LF, as each line is given a new
    // ending.
    EXPECT_EQ(client.HttpGet("http://127.0.0.1:80/vellumo/html/testcon.jsp", headers), "ok\r\n");
    EXPECT_EQ(client.m_nStatusCode, 200);
    std::vector<std::string> names;
    // Reads are left out because their number depends on how the body is split up. The order of
    // the other calls is part of what is checked: options and proxy mode must be in place before
    // the URL is opened.
    for (const auto& name : internet.Names())
      if (name != "ReadFile") names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"SetNumberOption", "SetNumberOption", "SetNumberOption",
                                               "SetProxyOption", "OpenUrl", "QueryStatusCode",
                                               "CloseHandle"}));
    const auto options = internet.Named("SetNumberOption");
    EXPECT_EQ(options[0].number, kInternetOptionConnectTimeout);
    // WinINet counts the timeout and the backoff in milliseconds.
    EXPECT_EQ(options[0].extra, 5000u);
    EXPECT_EQ(options[1].number, kInternetOptionConnectBackoff);
    EXPECT_EQ(options[1].extra, 1000u);
    EXPECT_EQ(options[2].number, kInternetOptionConnectRetries);
    EXPECT_EQ(options[2].extra, 1u);
    // The options are set on the session handle, before the request handle exists.
    for (const auto& option : options) EXPECT_EQ(option.handle, FakeInternet::kSession);
    EXPECT_EQ(internet.SessionProxy(), (FakeInternet::ProxyState{kInternetOpenTypeDirect, ""}));
    const auto open = internet.Named("OpenUrl")[0];
    // The port 80 is dropped from the URL, being the default for http.
    EXPECT_EQ(open.text, "http://127.0.0.1/vellumo/html/testcon.jsp");
    EXPECT_EQ(open.more, headers);
    EXPECT_EQ(open.extra, 0u);
    EXPECT_EQ(open.number, 1u);
  }
  // The handle still open is the session, which the living client holds; both request handles have
  // been closed.
  EXPECT_EQ(internet.OpenHandles(), 1u);
}

TEST(DiagnosticHttpClient, EveryFailureGivesMinusTenAndStatus500) {
  FakeInternet internet;
  internet.body = "a\nb\nc\n";
  internet.status = 404;
  CDiagnosticHttpClient client(internet);
  EXPECT_EQ(client.HttpGet("http://h/", ""), "a\r\nb\r\nc\r\n") << "a 404 is an answer, not a failure";
  EXPECT_EQ(client.m_nStatusCode, 404);
  for (const char* step : {"OpenUrl", "QueryStatusCode"}) {
    // The assignment replaces the step that failed before, so each round has a single failing
    // call. The 500 also has to overwrite the status left by the get before it.
    internet.failing = {step};
    EXPECT_EQ(client.HttpGet("http://h/", ""), "-10") << step;
    EXPECT_EQ(client.m_nStatusCode, 500) << step;
  }
  internet.failing = {};
  // One read succeeds and a later one fails, so the client already holds part of the body when it
  // has to give up.
  internet.readsBeforeFailure = 1;
  EXPECT_EQ(client.HttpGet("http://h/", ""), "-10") << "lines read before a failure are not returned";
  EXPECT_EQ(client.m_nStatusCode, 500);
  // Only the session remains, so a get that fails after its URL was opened still closes that
  // handle.
  EXPECT_EQ(internet.OpenHandles(), 1u);
}

TEST(DiagnosticHttpClient, OptionFailuresDoNotStopTheRequest) {
  FakeInternet internet;
  internet.failing = {"SetNumberOption", "SetProxyOption"};
  internet.body = "x";
  CDiagnosticHttpClient client(internet);
  // The last line has no line break of its own and is given CR LF all the same.
  EXPECT_EQ(client.HttpGet("http://h/", ""), "x\r\n");
  EXPECT_EQ(client.m_nStatusCode, 200);
}

}  // namespace
