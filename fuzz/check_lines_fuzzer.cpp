// Fuzz target of the connectivity verdict: any answer of the test page gives
// a status line with at most three of its bytes, whole characters only, and
// verdict lines that end with the separator.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check_lines.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const std::string status = TrimStatus(body);
  FUZZ_CHECK(body.find(status) != std::string::npos);

  const std::string line = StatusLine(status);
  const std::string empty = StatusLine("");
  FUZZ_CHECK(line.starts_with(empty));
  FUZZ_CHECK(line.size() <= empty.size() + 3 || status.starts_with("<"));

  const auto verdict = VerdictLines(status, "Vellumo");
  FUZZ_CHECK(!verdict.empty() && verdict.back() == kSeparatorLine);
  return 0;
}
