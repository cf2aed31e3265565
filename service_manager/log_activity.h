// Whether the application server wrote to its Catalina log lately: the idle
// test of the memory watchdog.
#pragma once

#include <ctime>
#include <functional>
#include <string>

// A server whose log has no line stamped within this many seconds is idle.
inline constexpr std::time_t kIdleThresholdSeconds = 1800;

// A log line holds at most this many characters, its '\n' included and a
// CR LF read as one '\n' (the file is read as text).
inline constexpr std::size_t kLogLineLimit = 2047;

// The two texts that line stamps are compared with.
struct LogTimes {
  std::string today;      // local date, "%Y-%m-%d"
  std::string threshold;  // local time of now less the idle threshold, "%Y-%m-%d %H:%M:%S"
};

LogTimes LogTimesAt(std::time_t now);

// The current time, asked afresh at each call (std::time in the program).
using LocalClock = std::function<std::time_t()>;

// Today's Catalina log of the service manager's Tomcat below `installFolder`.
std::string CatalinaLogPath(const std::string& installFolder, const std::string& today);

// True when the log has a recent line. A missing or unreadable file has none.
// The file is read line by line from its start:
// - the reading ends at the end of the file, and right after the first line
//   longer than kLogLineLimit (whose start still counts);
// - a line counts when its first 10 characters are today's date (asked of
//   the clock anew as the reading goes on); its stamp is its first 19
//   characters (its '\n' among them when it is shorter), a one-digit hour
//   ("9:05:33") getting a zero put in front of it while the 19th character
//   stays;
// - the latest of those stamps, compared as text, is recent when it is
//   later than the clock's time less kIdleThresholdSeconds, asked once the
//   reading is over.
// The file is read in large blocks into one buffer that does not grow with
// it, and each line costs a few comparisons.
bool HasRecentLogActivity(const std::string& path, const LocalClock& clock);
