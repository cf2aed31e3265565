// Tests of the proxy test request against a scripted WinHTTP.
#include "local_service_test.h"

#include <gtest/gtest.h>

#include "debug_file.h"
#include "fake_winhttp.h"

namespace {

// Tests script http first and then call Run, which logs to the shared debug file. Script settings
// last for the whole test, so a case that needs a clean script makes its own FakeWinHttp.
class TestLocalServiceTest : public ::testing::Test {
 protected:
  std::string Run(const std::string& url) { return TestLocalService(http, url, debug.Get()); }

  FakeWinHttp http;
  DebugFile debug;
};

TEST_F(TestLocalServiceTest, ChunksAreJoinedAndTheRequestIsAsAsked) {
  http.chunks = {"proxy ", "works"};
  EXPECT_EQ(Run("http://127.0.0.1:8080/vellumo/html/testproxy.jsp?x=1"), "proxy works");
  EXPECT_EQ(http.connectedHost, u"127.0.0.1");
  EXPECT_EQ(http.connectedPort, 8080);
  EXPECT_EQ(http.verb, u"GET");
  // The query "?x=1" is not part of the requested path.
  EXPECT_EQ(http.requestedPath, u"/vellumo/html/testproxy.jsp");
  EXPECT_FALSE(http.secure);
  EXPECT_FALSE(http.openedAsync);
  // Two reads fetch the chunks; the third finds nothing more and ends the loop.
  EXPECT_EQ(http.readSizes, (std::vector<std::uint32_t>{1024, 1024, 1024}));
  EXPECT_EQ(http.OpenHandles(), 0);
  EXPECT_EQ(debug.Text(), "Content length:[12]\nStatus code:[200]\nStatus text:[OK]\n");
}

TEST_F(TestLocalServiceTest, DefaultPortIsDroppedAndHttpsAsksForASecureRequest) {
  Run("https://host:80/a:80/b%3A80%2Fc");
  // Every ":80" goes, in the path too and also when escaped as "%3A80", while "%2F" stays. With no
  // port left in the address, HTTPS falls back to 443.
  EXPECT_EQ(http.crackedUrl, u"https://host/a/b%2Fc");
  EXPECT_TRUE(http.secure);
  EXPECT_EQ(http.connectedPort, 443);
}

TEST_F(TestLocalServiceTest, BodyOfExactlyOneChunkAndZeroBytesInChunks) {
  // As long as one read asks for, so the chunk fills it completely.
  const std::string full(1024, 'x');
  http.chunks = {full};
  EXPECT_EQ(Run("http://h:1/p"), full);

  FakeWinHttp second;
  // The explicit length 5 keeps "cd" behind the zero byte in the test data. The answer loses "cd"
  // but still goes on to "ef".
  second.chunks = {std::string("ab\0cd", 5), "ef"};
  EXPECT_EQ(TestLocalService(second, "http://h:1/p", debug.Get()), "abef")
      << "each chunk ends at its first zero byte";
}

TEST_F(TestLocalServiceTest, BodyIsTheAnswerWhateverTheStatus) {
  http.statusCode = u"500";
  http.statusText = u"Internal Server Error";
  http.chunks = {"<html>error page</html>"};
  EXPECT_EQ(Run("http://h:1/p"), "<html>error page</html>");
  EXPECT_NE(debug.Text().find("Status code:[500]\n"), std::string::npos);
}

TEST_F(TestLocalServiceTest, FailuresGiveEmptyTextAndCloseEverything) {
  http.chunks = {"never read"};
  EXPECT_EQ(Run("not a url"), "");
  EXPECT_EQ(debug.Text(), "Error:WinHttpCrackUrl failed!\n");

  http.connectFails = true;
  EXPECT_EQ(Run("http://h:1/p"), "");
  EXPECT_EQ(http.OpenHandles(), 0);

  // A fresh fake is needed because connectFails is still set on the shared one and would stop the
  // request before sending.
  FakeWinHttp refused;
  refused.sendFails = true;
  refused.chunks = {"never read"};
  EXPECT_EQ(TestLocalService(refused, "http://h:1/p", debug.Get()), "");
  EXPECT_EQ(refused.OpenHandles(), 0);
}

}  // namespace
