// Tray notice history and the byte-limited balloon lines.
#include "tray_notices.h"

#include "text_conversion.h"

namespace {

constexpr std::size_t kLineLimit = 60;
// 57 bytes plus the three dots make 60, so a cut line stays within kLineLimit.
constexpr std::size_t kCutLength = 57;

}  // namespace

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
  // Moves each entry one slot down, overwriting the oldest. With capacity 2, slot 1 goes to slot 0
  // and the new entry takes slot 1.
  for (int slot = 1; slot < noticeCapacity; ++slot) noticeHistory[slot - 1] = noticeHistory[slot];
  noticeHistory[noticeCapacity - 1] = entry;
}

std::string TrayNoticeHistory::BuildNoticeText() const {
  std::string text;
  for (int slot = 0; slot < noticeCount; ++slot) {
    const std::string& entry = noticeHistory[slot];
    // An entry of 60 bytes stays whole; one of 61 is cut.
    text += entry.size() <= kLineLimit ? entry : TruncateToBytes(entry, kCutLength) + "...";
    text += "\r\n";
  }
  return text;
}
