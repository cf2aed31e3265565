// Tray notice history and the byte-limited balloon lines.
#include "tray_notices.h"

#include <algorithm>

#include "code_pages.h"
#include "text_conversion.h"

namespace {

constexpr std::size_t kLineLimit = 60;
constexpr std::size_t kCutLength = 57;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// The first `count` UTF-16 units, one fewer when the cut would leave half of a
// surrogate pair (a four-byte GB18030 character).
std::u16string_view FirstCharacters(std::u16string_view wide, std::size_t count) {
  if (count >= wide.size()) return wide;
  if (count > 0 && IsHighSurrogate(wide[count - 1])) --count;
  return wide.substr(0, count);
}

}  // namespace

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

std::string NoticeEntry(const std::string& message, const std::string& title,
                        const std::string& encodingFlag) {
  std::string narrow = message;
  if (encodingFlag == "0") Utf8ToGb18030(narrow);
  return title + ":" + narrow;
}

void TrayNoticeHistory::AddNotice(const std::string& entry) {
  if (noticeCount < noticeCapacity) {
    noticeHistory[noticeCount++] = entry;
    return;
  }
  for (int slot = 1; slot < noticeCapacity; ++slot) noticeHistory[slot - 1] = noticeHistory[slot];
  noticeHistory[noticeCapacity - 1] = entry;
}

std::string TrayNoticeHistory::BuildNoticeText() const {
  std::string text;
  for (int slot = 0; slot < noticeCount; ++slot) {
    const std::string& entry = noticeHistory[slot];
    text += entry.size() <= kLineLimit ? entry : TruncateToBytes(entry, kCutLength) + "...";
    text += "\r\n";
  }
  return text;
}
