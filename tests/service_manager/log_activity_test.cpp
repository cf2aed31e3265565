#include "log_activity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "temp_folder.h"

namespace {

// Now 2013-04-09 15:20:00: the threshold is 14:50:00.
const LogTimes kAt1520{"2013-04-09", "2013-04-09 14:50:00"};
const LogTimes kAt1535{"2013-04-09", "2013-04-09 15:05:00"};

const std::string kRecent = "2013-04-09 14:59:59 org.apache.catalina.core.StandardContext reload\n";
const std::string kOld = "2013-04-09 11:02:13 org.apache.catalina.startup.Catalina start\n";
const std::string kTrace = "java.lang.NullPointerException\n\tat com.vellumo.Form.save(Form.java:88)\n";

class LogFile : public ::testing::Test {
 protected:
  bool Active(const std::string& content, const LogTimes& times = kAt1520) {
    return HasRecentLogActivity(folder.Write("catalina.log", content), times);
  }
  TempFolder folder;
};

TEST_F(LogFile, LineWithinTheLastHalfHourMakesTheServerActive) {
  EXPECT_TRUE(Active(kOld + kRecent + kTrace, kAt1520));
  EXPECT_FALSE(Active(kOld + kRecent + kTrace, kAt1535));
}

TEST_F(LogFile, LinesThatNeverCount) {
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"yesterday, later in the day", "2013-04-08 23:59:59 late yesterday\n"},
      {"continuation lines", "\tat 2013-04-09 15:10:00\n 2013-04-09 15:10:00\nCaused by: x\n"},
      {"empty lines and CR LF ends", "\n\r\n\r\n"},
      {"empty file", ""},
      {"the threshold itself", "2013-04-09 14:50:00 exactly\n"},
      {"a date too short to compare", "2013-04-0\n"},
  };
  for (const Case& c : cases) EXPECT_FALSE(Active(c.content)) << c.what;
}

TEST_F(LogFile, MissingFileIsIdle) {
  EXPECT_FALSE(HasRecentLogActivity(folder.File("no-such.log"), kAt1520));
  EXPECT_FALSE(HasRecentLogActivity(folder.Path(), kAt1520));  // a folder, not a file
}

TEST_F(LogFile, SingleDigitHourIsReadWithItsLeadingZero) {
  const std::string line = "2013-04-09 9:05:33 org.apache.coyote.http11.Http11Protocol start\n";
  EXPECT_TRUE(Active(line, {"2013-04-09", "2013-04-09 08:50:00"}));
  // Compared as written, "9" would sort after "1" and look recent at ten.
  EXPECT_FALSE(Active(line, {"2013-04-09", "2013-04-09 10:00:00"}));
  // With its zero put in front the stamp keeps its 19th byte, a blank or the
  // line end: at the threshold's own second it is later, unlike a stamp of
  // two-digit hour, which is the threshold itself.
  const LogTimes at0905{"2013-04-09", "2013-04-09 09:05:33"};
  EXPECT_TRUE(Active(line, at0905));
  EXPECT_TRUE(Active("2013-04-09 9:05:33\n", at0905));
  EXPECT_TRUE(Active("2013-04-09 9:05:33\r\n", at0905));
  EXPECT_FALSE(Active("2013-04-09 9:05:33", at0905));  // a last line without an end
  EXPECT_FALSE(Active("2013-04-09 09:05:33 x\n", at0905));
}

TEST_F(LogFile, OverLongLinesDoNotEndTheScan) {
  const std::string longLine = "2013-04-09 11:00:00 " + std::string(100000, 'x') + "\n";
  EXPECT_TRUE(Active(kOld + longLine + kRecent));
  EXPECT_TRUE(Active(kRecent + longLine + kOld));
  EXPECT_FALSE(Active(kOld + longLine + kOld));
  // Only the start of a line is a line start, not byte 2048 of a long one.
  EXPECT_FALSE(Active(std::string(2047, 'x') + kRecent));
}

TEST_F(LogFile, LineEndsAndALastLineWithoutOne) {
  EXPECT_TRUE(Active("2013-04-09 10:00:00 a\r\n2013-04-09 15:00:00 b\r\n\tat c\r\n"));
  EXPECT_TRUE(Active("2013-04-09 10:00:00 a\n2013-04-09 15:00:00 b"));
  EXPECT_TRUE(Active("2013-04-09 15:00:00"));
}

// The file is read from its end in growing blocks: a recent line is found
// wherever it lies, also when its stamp straddles two blocks.
TEST_F(LogFile, RecentLineIsFoundAnywhereInALargeFile) {
  std::string filler;
  while (filler.size() < 3 * 1024 * 1024) filler += kOld + kTrace;
  EXPECT_TRUE(Active(kRecent + filler));
  EXPECT_TRUE(Active(filler + kRecent));
  EXPECT_FALSE(Active(filler));
  for (std::size_t fromEnd = 16 * 1024 - 25; fromEnd <= 16 * 1024 + 25; ++fromEnd) {
    std::string tail(fromEnd - kRecent.size(), 'y');
    tail.back() = '\n';
    EXPECT_TRUE(Active(filler + kRecent + tail)) << fromEnd;
  }
}

TEST(LogTimesAt, LocalDateAndThresholdHalfAnHourEarlier) {
  setenv("TZ", "UTC", 1);
  tzset();
  const LogTimes at1520 = LogTimesAt(1365520800);  // 2013-04-09 15:20:00
  EXPECT_EQ(at1520.today, "2013-04-09");
  EXPECT_EQ(at1520.threshold, "2013-04-09 14:50:00");
  const LogTimes afterMidnight = LogTimesAt(1365552600);  // 2013-04-10 00:10:00
  EXPECT_EQ(afterMidnight.today, "2013-04-10");
  EXPECT_EQ(afterMidnight.threshold, "2013-04-09 23:40:00");
  EXPECT_TRUE(LineIsRecent("2013-04-10 00:05:00 x", afterMidnight));
}

TEST(CatalinaLogPath, TodaysLogOfTheTomcatBelowTheInstallFolder) {
  EXPECT_EQ(CatalinaLogPath("C:\\Vellumo", "2013-04-09"),
            "C:\\Vellumo\\apache-tomcat-7.0.32\\logs\\catalina.2013-04-09.log");
  // With Path unset the folder reads "0": a log that is not there.
  EXPECT_EQ(CatalinaLogPath("0", "2013-04-09"), "0\\apache-tomcat-7.0.32\\logs\\catalina.2013-04-09.log");
}

}  // namespace
