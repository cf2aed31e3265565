// Fuzz target of the memory watchdog's log scan: the fast reading in large
// blocks gives the answer of a plain reading of the rules (text lines of at
// most 2047 characters as fgets gives them) on every input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "fuzz_check.h"
#include "log_activity.h"
#include "log_reading_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // A fixed day, so that the fuzzer can find its stamps; the threshold at a
  // second's slack either way of 10:00:00.
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 16;
  local.tm_hour = 10;
  local.tm_min = 30;
  local.tm_sec = provider.ConsumeIntegralInRange<int>(-1, 1);
  local.tm_isdst = -1;
  const std::time_t now = std::mktime(&local);
  const LocalClock clock = [now] { return now; };
  // Now and then short lines push the text across the edge of the scan's
  // first block.
  std::string text;
  if (provider.ConsumeBool()) {
    const std::size_t edge = 256 * 1024 - provider.ConsumeIntegralInRange<std::size_t>(1, 64);
    // Whole 64-byte lines while at least two still fit, then one line of
    // 64 to 127 bytes ends the text exactly at the edge.
    while (text.size() + 128 <= edge) text += std::string(63, 'p') + "\n";
    text += std::string(edge - text.size() - 1, 'p') + "\n";
  }
  text += provider.ConsumeRemainingBytesAsString();
  const std::string path = ScratchFolder().Write("catalina.2026-12-16.log", text);
  FUZZ_CHECK(HasRecentLogActivity(path, clock) == log_reference::HasRecentLogActivity(text, clock));
  return 0;
}
