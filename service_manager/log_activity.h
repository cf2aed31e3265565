// Whether the application server wrote to its Catalina log lately: the idle
// test of the memory watchdog.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

// A server whose log has no line stamped within this many seconds is idle.
inline constexpr std::time_t kIdleThresholdSeconds = 1800;

// The two texts that line stamps are compared with.
struct LogTimes {
  std::string today;      // local date, "%Y-%m-%d"
  std::string threshold;  // local time of now less the idle threshold, "%Y-%m-%d %H:%M:%S"
};

LogTimes LogTimesAt(std::time_t now);

// Today's Catalina log of the service manager's Tomcat below `installFolder`.
std::string CatalinaLogPath(const std::string& installFolder, const std::string& today);

// True when the line starts with today's date and its time stamp is later
// than the threshold. The stamp is the line's first 19 bytes, its '\n'
// included when the line is shorter; an hour written with one digit gets a
// leading zero in front of it and the stamp keeps its 19th byte, so such a
// stamp of exactly the threshold's second, followed by a blank or the line
// end, is later.
bool LineIsRecent(std::string_view line, const LogTimes& times);

// True when some line of the file is recent. A missing or unreadable file
// has none. Lines of any length are examined, in any order: the file is read
// backwards in blocks and the scan stops at the first recent line, so an
// active server's log costs a few kilobytes whatever its size, and an idle
// one is streamed whole in memory that does not grow with it.
bool HasRecentLogActivity(const std::string& path, const LogTimes& times);
