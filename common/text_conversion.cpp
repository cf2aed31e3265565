// In-place UTF-8 <-> GB18030 conversions and byte-limited cutting of narrow text.
#include "text_conversion.h"

#include <algorithm>

#include "code_pages.h"

namespace {

void Convert(std::string& text, CodePage from, CodePage to) {
  std::string converted = ConvertCodePage(text, from, to);
  // The converted text is taken up to its first zero byte, as a C string would be.
  const std::size_t zero = converted.find('\0');
  if (zero != std::string::npos) converted.resize(zero);
  text = std::move(converted);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The first `count` UTF-16 units, one fewer when the cut would leave half of a
// surrogate pair (a four-byte GB18030 character).
std::u16string_view FirstCharacters(std::u16string_view wide, std::size_t count) {
  if (count >= wide.size()) return wide;
  if (count > 0 && IsHighSurrogate(wide[count - 1])) --count;
  return wide.substr(0, count);
}

}  // namespace

void Utf8ToGb18030(std::string& text) { Convert(text, CodePage::Utf8, CodePage::Gb18030); }

void Gb18030ToUtf8(std::string& text) { Convert(text, CodePage::Gb18030, CodePage::Utf8); }

std::string TruncateToBytes(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  const std::u16string wide = ToUtf16(text, CodePage::Ansi);
  std::size_t count = std::min(limit, wide.size());
  std::string result = FromUtf16(FirstCharacters(wide, count), CodePage::Ansi);
  while (result.size() > limit && count > 0) {
    count = FirstCharacters(wide, count - 1).size();
    result = FromUtf16(FirstCharacters(wide, count), CodePage::Ansi);
  }
  return result;
}
