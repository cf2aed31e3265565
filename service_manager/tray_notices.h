// The text of the tray balloon: the newest notices as title:message lines.
#pragma once

#include <cstddef>
#include <string>

// title + ":" + message; a message flagged "0" is UTF-8 and is converted with
// Utf8ToGb18030 first, any other flag means it is narrow text already.
std::string NoticeEntry(const std::string& message, const std::string& title,
                        const std::string& encodingFlag);

// The last tray notices, oldest first. Not synchronised: the window that owns
// it updates it on one thread only.
class TrayNoticeHistory {
 public:
  // Keeps the entry; once the capacity is reached the oldest entry drops out.
  void AddNotice(const std::string& entry);

  // Each entry on its own line ended by CR LF; an entry longer than 60 bytes is
  // cut to 57 bytes followed by "...". At most 124 bytes in all.
  std::string BuildNoticeText() const;

 private:
  static constexpr int kSlots = 10;
  std::string noticeHistory[kSlots];
  int noticeCapacity = 2;
  int noticeCount = 0;
};
