// Fuzz target of the memory watchdog's log scan: reading the file backwards
// in blocks finds a recent line exactly when one of its lines, read forwards,
// is recent.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "log_activity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // Fixed stamps, so that the fuzzer can find them; a second of slack either way.
  const LogTimes times{"2026-12-16", provider.ConsumeBool() ? "2026-12-16 10:00:00"
                                                            : "2026-12-16 09:59:59"};
  const std::string text = provider.ConsumeRemainingBytesAsString();
  const std::string path = ScratchFolder().Write("catalina.2026-12-16.log", text);

  bool anyRecent = false;
  std::string_view rest = text;
  for (;;) {
    const std::size_t end = rest.find('\n');
    // A line with its '\n', as a line read forwards holds it.
    anyRecent = anyRecent || LineIsRecent(rest.substr(0, end == std::string_view::npos ? end : end + 1), times);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  FUZZ_CHECK(HasRecentLogActivity(path, times) == anyRecent);
  return 0;
}
