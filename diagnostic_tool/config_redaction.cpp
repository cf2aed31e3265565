// Redaction of secret values in the settings files shown in the report.
#include "config_redaction.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 6> kSecretWords = {"password", "passwd", "pwd",
                                                          "secret",   "token",  "user"};

std::string RedactLine(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos || !IsSecretName(line.substr(0, equals)))
    return std::string(line);
  const bool carriageReturn = !line.empty() && line.back() == '\r';
  return std::string(line.substr(0, equals + 1)) + kRedactedValue + (carriageReturn ? "\r" : "");
}

}  // namespace

bool IsSecretName(std::string_view name) {
  // Only ASCII letters are folded: a byte of a multi-byte character that
  // happens to read as a letter can at worst hide a value too many.
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                     [&](std::string_view word) { return folded.find(word) != std::string::npos; });
}

std::string RedactConfigText(std::string_view text) {
  std::string redacted;
  redacted.reserve(text.size());
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t lineEnd = end == std::string_view::npos ? text.size() : end;
    redacted += RedactLine(text.substr(start, lineEnd - start));
    if (end == std::string_view::npos) break;
    redacted += '\n';
    start = end + 1;
  }
  return redacted;
}
