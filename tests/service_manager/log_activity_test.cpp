#include "log_activity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <string>
#include <vector>

#include "log_reading_reference.h"
#include "temp_folder.h"

namespace {

// The local time of a "%Y-%m-%d %H:%M:%S" text.
std::time_t LocalTimeOf(const std::string& text) {
  std::tm local{};
  local.tm_isdst = -1;
  std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday, &local.tm_hour,
              &local.tm_min, &local.tm_sec);
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  return std::mktime(&local);
}

LocalClock At(const std::string& now) {
  const std::time_t time = LocalTimeOf(now);
  return [time] { return time; };
}

// Now 2013-04-09 15:20:00: the threshold is 14:50:00.
const LocalClock kAt1520 = At("2013-04-09 15:20:00");
const LocalClock kAt1535 = At("2013-04-09 15:35:00");

const std::string kRecent = "2013-04-09 14:59:59 org.apache.catalina.core.StandardContext reload\n";
const std::string kOld = "2013-04-09 11:02:13 org.apache.catalina.startup.Catalina start\n";
const std::string kTrace = "java.lang.NullPointerException\n\tat com.vellumo.Form.save(Form.java:88)\n";

class LogFile : public ::testing::Test {
 protected:
  bool Active(const std::string& content, const LocalClock& clock = kAt1520) {
    return HasRecentLogActivity(folder.Write("catalina.log", content), clock);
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
  EXPECT_TRUE(Active(line, At("2013-04-09 09:20:00")));
  // Compared as written, "9" would sort after "1" and look recent at ten.
  EXPECT_FALSE(Active(line, At("2013-04-09 10:30:00")));
  // With its zero put in front the stamp keeps its 19th byte, a blank or the
  // line end: at the threshold's own second it is later, unlike a stamp of
  // two-digit hour, which is the threshold itself.
  const LocalClock at0935 = At("2013-04-09 09:35:33");
  EXPECT_TRUE(Active(line, at0935));
  EXPECT_TRUE(Active("2013-04-09 9:05:33\n", at0935));
  EXPECT_TRUE(Active("2013-04-09 9:05:33\r\n", at0935));
  EXPECT_FALSE(Active("2013-04-09 9:05:33", at0935));  // a last line without an end
  EXPECT_FALSE(Active("2013-04-09 09:05:33 x\n", at0935));
}

// A line holds at most 2047 characters with its '\n' (a CR LF read as one):
// the reading ends right after a longer one, whose own stamp still counts.
TEST_F(LogFile, ALineTooLongEndsTheReadingButItsOwnStampCounts) {
  const auto line = [](std::size_t characters, const std::string& end) {
    return "2013-04-09 11:00:00 " + std::string(characters - 20, 'x') + end;
  };
  EXPECT_TRUE(Active(kOld + line(2046, "\n") + kRecent));
  EXPECT_TRUE(Active(kOld + line(2046, "\r\n") + kRecent));
  EXPECT_FALSE(Active(kOld + line(2047, "\n") + kRecent));
  EXPECT_FALSE(Active(kOld + line(2047, "\r\n") + kRecent));
  EXPECT_FALSE(Active(kOld + line(100000, "\n") + kRecent));
  EXPECT_TRUE(Active(kRecent + line(100000, "\n") + kOld));
  EXPECT_TRUE(Active(kOld + "2013-04-09 14:59:59 " + std::string(100000, 'x') + "\n" + kOld));
  // A CR not followed by its LF is a character of the line.
  EXPECT_TRUE(Active(kOld + line(2045, "\r\r\n") + kRecent));
  EXPECT_FALSE(Active(kOld + line(2046, "\r\r\n") + kRecent));
}

TEST_F(LogFile, LineEndsAndALastLineWithoutOne) {
  EXPECT_TRUE(Active("2013-04-09 10:00:00 a\r\n2013-04-09 15:00:00 b\r\n\tat c\r\n"));
  EXPECT_TRUE(Active("2013-04-09 10:00:00 a\n2013-04-09 15:00:00 b"));
  EXPECT_TRUE(Active("2013-04-09 15:00:00"));
}

// The file is read in blocks: a recent line is found wherever it lies, also
// when it straddles two blocks; a line too long is seen as such across them.
TEST_F(LogFile, RecentLineIsFoundAnywhereInALargeFile) {
  std::string filler;
  while (filler.size() < 3 * 1024 * 1024) filler += kOld + kTrace;
  EXPECT_TRUE(Active(kRecent + filler));
  EXPECT_TRUE(Active(filler + kRecent));
  EXPECT_FALSE(Active(filler));
  EXPECT_FALSE(Active(filler + std::string(5000, 'y') + "\n" + kRecent));
  EXPECT_TRUE(Active(filler + std::string(2046, 'y') + "\n" + kRecent));
}

// Lines that the fast reading handles on their own ways, in every order and
// across the edge of a block, compared with a plain reading of the rules.
TEST_F(LogFile, AgreesWithAPlainReadingOfTheRules) {
  const auto stamped = [](const std::string& stamp, std::size_t characters, const std::string& end) {
    return stamp + std::string(characters > stamp.size() ? characters - stamp.size() : 0, 'x') + end;
  };
  const std::vector<std::string> lines = {
      kOld, kRecent, kTrace, "\n", "\r\n", "\r", std::string("2013-04-09 15:00:00\0 x\n", 23),
      std::string("2013-04-09\0 15:00:00\n", 21), std::string("\0" "2013-04-09 15:00:00\n", 21),
      "2013-04-09 9:59:59\n", "2013-04-09 9:59:59\r\n", "2013-04-09 15:0\n", "2013-04-09\n", "2013-04-10 00:00:01\n",
      "2013-04-08 23:59:59\n", "2013-04-19 15:00:00\n", "2013-05-09 15:00:00\n", "2013-04-09 14:50:00\n",
      "2013-04-09 14:50:00\r\n", "2013-04-09 14:50:001\n",
      stamped("2013-04-09 15:00:00 ", 2046, "\n"), stamped("2013-04-09 15:00:00 ", 2046, "\r\n"),
      stamped("2013-04-09 15:00:00 ", 2047, "\n"), stamped("2013-04-09 11:00:00 ", 2047, "\r\n"),
      stamped("2013-04-09 11:00:00 ", 2045, "\r\r\n"), stamped("2013-04-09 11:00:00 ", 2048, "\n"),
      stamped("", 2046, "\n"), stamped("", 2047, "\n"), stamped("", 4096, "\n")};
  const auto agree = [&](const std::string& content, std::initializer_list<LocalClock> clocks,
                         const std::string& what) {
    for (const std::string& text : {content, content.substr(0, content.size() - 1)}) {  // also without its last end
      const std::string path = folder.Write("catalina.log", text);
      for (const LocalClock& clock : clocks)
        ASSERT_EQ(HasRecentLogActivity(path, clock), log_reference::HasRecentLogActivity(text, clock)) << what;
    }
  };
  // Every line after every other.
  for (const std::string& first : lines)
    for (const std::string& second : lines)
      agree(first + second, {kAt1520, At("2013-04-09 15:29:59"), At("2013-04-10 00:20:00")},
            ::testing::PrintToString(first) + " then " + ::testing::PrintToString(second));
  // Every line across the edge of the first block, at several offsets, with
  // a recent line after it.
  std::string lead;
  while (lead.size() < 250 * 1024) lead += std::string(1023, 'f') + "\n";
  for (const std::string& line : lines)
    for (const std::size_t edge : {std::size_t{1}, std::size_t{11}, std::size_t{19}, line.size()}) {
      const std::size_t target = 256 * 1024 - std::min(edge, line.size());
      const std::string content = lead + std::string(target - lead.size() - 1, 'f') + "\n" + line + kRecent;
      agree(content, {kAt1520}, ::testing::PrintToString(line) + " across the edge at " + std::to_string(edge));
    }
}

// Today's date is asked anew as the reading goes on: after midnight the lines
// of the day before no longer count, though the threshold is of that day.
TEST_F(LogFile, DateIsTakenAnewAsTheReadingGoesOn) {
  std::string filler;
  while (filler.size() < 2 * 1024 * 1024) filler += "2013-04-09 23:00:00 x\n";
  const std::time_t beforeMidnight = LocalTimeOf("2013-04-09 23:59:50");
  int calls = 0;
  const LocalClock midnightPasses = [&] { return ++calls == 1 ? beforeMidnight : beforeMidnight + 20; };
  const std::string content = filler + "2013-04-09 23:59:40 last\n";
  EXPECT_FALSE(Active(content, midnightPasses));
  EXPECT_TRUE(Active(content, [&] { return beforeMidnight; }));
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
}

TEST(CatalinaLogPath, TodaysLogOfTheTomcatBelowTheInstallFolder) {
  EXPECT_EQ(CatalinaLogPath("C:\\Vellumo", "2013-04-09"),
            "C:\\Vellumo\\apache-tomcat-7.0.32\\logs\\catalina.2013-04-09.log");
  // With Path unset the folder reads "0": a log that is not there.
  EXPECT_EQ(CatalinaLogPath("0", "2013-04-09"), "0\\apache-tomcat-7.0.32\\logs\\catalina.2013-04-09.log");
}

}  // namespace
