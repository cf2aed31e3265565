// Fuzz target of the settings files' redaction in the diagnostic report: any
// text keeps its lines, and every entry that the configuration store would
// read with a secret name is read from the redacted text with the same name
// and only the redaction mark as its value; every other entry and empty line
// stays byte for byte. Redacting twice changes nothing more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config_redaction.h"
#include "fuzz_check.h"

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// A line as the store reads it: the CR of a CR LF line end is no part of it;
// a line that starts with "[" and ends with "]" is a section header.
bool IsHeader(std::string_view line, bool endedByLineFeed) {
  if (endedByLineFeed && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return !line.empty() && line.front() == '[' && line.back() == ']';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string redacted = RedactConfigText(text);
  FUZZ_CHECK(RedactConfigText(redacted) == redacted);

  const std::vector<std::string_view> before = Lines(text);
  const std::vector<std::string_view> after = Lines(redacted);
  FUZZ_CHECK(before.size() == after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const std::string_view line = before[i];
    const std::string_view shown = after[i];
    const std::size_t equals = line.find('=');
    const bool secret = equals != std::string_view::npos && IsSecretName(Trim(line.substr(0, equals)));
    if (!secret) {
      FUZZ_CHECK(shown == line);
      continue;
    }
    // Name and "=" as they were; a header that holds one is shown so too.
    FUZZ_CHECK(shown.substr(0, equals + 1) == line.substr(0, equals + 1));
    FUZZ_CHECK(Trim(shown.substr(equals + 1)) == kRedactedValue);
    if (!IsHeader(line, i + 1 < before.size())) FUZZ_CHECK(!IsHeader(shown, i + 1 < after.size()));
  }
  return 0;
}
