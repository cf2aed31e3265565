// Tests of the shared request steps: reading a response into CR LF lines,
// and a session that could not be opened.
#include "internet_session.h"

#include <gtest/gtest.h>

#include "fake_internet.h"

namespace {

// One response body, the text ReadResponse should make of it, and the value given to the fake's
// piece setting, so that the same line rule is checked however the body is cut up between reads.
struct Lines {
  std::string body;
  std::string expected;
  std::size_t piece;
};

class ResponseLines : public ::testing::TestWithParam<Lines> {};

// The fake answers 404 and the read must still succeed: an HTTP error status is a result handed
// back through status, not a failure of the call, and its body is read like any other.
TEST_P(ResponseLines, EndEveryLineInCrLf) {
  FakeInternet internet;
  internet.body = GetParam().body;
  internet.piece = GetParam().piece;
  internet.status = 404;
  std::int32_t status = 0;
  std::string body;
  std::uint32_t error = 0;
  ASSERT_TRUE(ReadResponse(internet, 0x200, &status, &body, &error));
  EXPECT_EQ(status, 404);
  EXPECT_EQ(body, GetParam().expected);
}

// Only LF ends a line, and each line gets CR LF in its place. A CR in the body is kept as text, so
// "a\r\n" gives "a\r\r\n". A last line without LF is ended too, "a\nb" giving "a\r\nb\r\n", while
// an empty body has no line at all. Zero bytes and GB18030 bytes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ResponseLines,
    ::testing::Values(Lines{"a\nb", "a\r\nb\r\n", 1}, Lines{"a\r\n", "a\r\r\n", 3},
                      Lines{"", "", 3}, Lines{"\n\n", "\r\n\r\n", 3},
                      Lines{"one\ntwo\nthree\n", "one\r\ntwo\r\nthree\r\n", 3},
                      Lines{std::string("a\0b\n", 4), std::string("a\0b\r\n", 5), 2},
                      Lines{"\xC4\xE3\xBA\xC3\n", "\xC4\xE3\xBA\xC3\r\n", 1},
                      // A long line read in pieces as large as the reader's buffer.
                      Lines{std::string(10000, 'x') + "\ny", std::string(10000, 'x') + "\r\ny\r\n",
                            100000}));

// The first read completes "a" and leaves "b" pending; the second completes "bc" and leaves "d".
// The failure then drops "d", because nobody knows whether that line was whole, but the finished
// lines and the status stay with the caller.
TEST(ResponseReading, FailedReadKeepsTheCompleteLinesReadBeforeIt) {
  FakeInternet internet;
  internet.body = "a\nbc\nd";
  internet.readsBeforeFailure = 2;  // "a\nb", "c\nd", then a failure
  internet.error = 12030;
  std::int32_t status = 0;
  std::string body;
  std::uint32_t error = 0;
  EXPECT_FALSE(ReadResponse(internet, 0x200, &status, &body, &error));
  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, "a\r\nbc\r\n");
  EXPECT_EQ(error, 12030u);
}

// The status is asked for before the body. When that fails, the caller's 7 is left as it was and
// ReadFile is not called.
TEST(ResponseReading, FailedStatusQueryReadsNoBody) {
  FakeInternet internet;
  internet.failing = {"QueryStatusCode"};
  internet.body = "x\n";
  std::int32_t status = 7;
  std::string body;
  std::uint32_t error = 0;
  EXPECT_FALSE(ReadResponse(internet, 0x200, &status, &body, &error));
  EXPECT_EQ(status, 7);
  EXPECT_EQ(body, "");
  EXPECT_TRUE(internet.Named("ReadFile").empty());
  EXPECT_EQ(error, kErrorInternetCannotConnect);
}

TEST(Session, OpenedWithTheSystemSettingsAndClosedOnce) {
  FakeInternet internet;
  {
    InternetSession session(internet, "Agent");
    ASSERT_EQ(internet.Named("Open").size(), 1u);
    EXPECT_EQ(internet.Named("Open")[0].text, "Agent");
    EXPECT_EQ(internet.Named("Open")[0].number, kInternetOpenTypePreconfig);
    EXPECT_EQ(internet.OpenHandles(), 1u);
  }
  // The inner block has ended the session, so its destructor must have closed the one handle by
  // now.
  EXPECT_EQ(internet.OpenHandles(), 0u);
  EXPECT_EQ(internet.Named("CloseHandle").size(), 1u);
}

TEST(Session, NotOpenedSetsNoOptionAndOpensNoUrl) {
  FakeInternet internet;
  internet.failing = {"Open"};
  InternetSession session(internet, "Agent");
  EXPECT_FALSE(session.SetProxy(kInternetOpenTypeDirect));
  EXPECT_FALSE(session.SetNumber(kInternetOptionConnectTimeout, 1));
  std::int32_t status = 0;
  std::string body;
  EXPECT_FALSE(GetWithoutProxy(session, "http://h/", "", &status, &body));
  // The session is still alive here, so the list holds the calls made up to this point: the failed
  // Open and nothing after it.
  EXPECT_EQ(internet.Names(), std::vector<std::string>{"Open"})
      << "an option set on no handle would change the whole process";
}

}  // namespace
