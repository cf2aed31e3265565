// A plain reading of the idle log check's rules, for the tests and fuzz
// targets to compare the fast scan with: the file's bytes read as a text
// file (CR LF becomes '\n'), line by line as fgets gives them with room for
// 2047 characters, the date asked of the clock for every line.
#pragma once

#include <string>

#include "log_activity.h"

namespace log_reference {

inline bool HasRecentLogActivity(const std::string& fileBytes, const LocalClock& clock) {
  std::string text;
  for (std::size_t i = 0; i < fileBytes.size(); ++i)
    if (!(fileBytes[i] == '\r' && i + 1 < fileBytes.size() && fileBytes[i + 1] == '\n')) text += fileBytes[i];

  std::string latest;
  for (std::size_t at = 0; at < text.size();) {
    std::string line;
    while (at < text.size() && line.size() < 2047) {
      line += text[at++];
      if (line.back() == '\n') break;
    }
    const bool fits = line.back() == '\n' || at == text.size();
    const std::string today = LogTimesAt(clock()).today;
    if (line.substr(0, today.size()) == today) {
      std::string stamp = line.substr(0, 19);
      if (stamp.size() > 12 && stamp[12] == ':') stamp = stamp.substr(0, 11) + "0" + stamp.substr(11);
      if (stamp > latest) latest = stamp;
    }
    if (!fits) break;
  }
  return !latest.empty() && LogTimesAt(clock()).threshold < latest;
}

}  // namespace log_reference
