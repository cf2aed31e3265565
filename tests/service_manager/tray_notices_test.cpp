// Tests of the tray notice history and the balloon text.
#include "tray_notices.h"

#include <gtest/gtest.h>

#include "utf8.h"

namespace {

// Repeats a whole string, since std::string(count, char) repeats a single byte and cannot build a
// run of double-byte characters.
std::string Repeat(const std::string& text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// An empty history gives an empty text, not a bare CR LF. The third and fourth notices each push
// out the oldest one kept.
TEST(TrayNoticeHistory, KeepsTheTwoNewestNoticesOldestFirst) {
  TrayNoticeHistory history;
  EXPECT_EQ(history.BuildNoticeText(), "");
  history.AddNotice("T1:one");
  EXPECT_EQ(history.BuildNoticeText(), "T1:one\r\n");
  history.AddNotice("T2:two");
  history.AddNotice("T3:three");
  EXPECT_EQ(history.BuildNoticeText(), "T2:two\r\nT3:three\r\n");
  history.AddNotice("T4:four");
  EXPECT_EQ(history.BuildNoticeText(), "T3:three\r\nT4:four\r\n");
}

struct LineCase {
  std::string entry;
  std::string line;  // without its CR LF
};

class NoticeLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(NoticeLines, LongEntriesAreCutWithoutSplittingACharacter) {
  TrayNoticeHistory history;
  history.AddNotice(GetParam().entry);
  EXPECT_EQ(history.BuildNoticeText(), GetParam().line + "\r\n");
}

// An entry may take 60 bytes; a longer one keeps at most 57 bytes plus "...". Thirty-one
// double-byte characters are 62 bytes, and byte 57 is the first half of the 29th, so 28 characters
// (56 bytes) remain. The counts hold only while the narrow literals are compiled as GBK, two bytes
// a character.
INSTANTIATE_TEST_SUITE_P(
    Entries, NoticeLines,
    ::testing::Values(
        LineCase{std::string(60, 'a'), std::string(60, 'a')},
        LineCase{std::string(61, 'a'), std::string(57, 'a') + "..."},
        // 中 occupies bytes 57 and 58: the cut falls before it.
        LineCase{std::string(56, 'a') + "中bcd", std::string(56, 'a') + "..."},
        // 中 occupies bytes 56 and 57: it still fits.
        LineCase{std::string(55, 'a') + "中bcde", std::string(55, 'a') + "中..."},
        // Thirty double-byte characters are 60 bytes and stay whole.
        LineCase{Repeat("错", 30), Repeat("错", 30)},
        LineCase{Repeat("错", 31), Repeat("错", 28) + "..."},
        LineCase{"错误:" + std::string(57, 'x'), "错误:" + std::string(52, 'x') + "..."}),
    [](const auto& info) { return "Entry" + std::to_string(info.index); });

// Each line is cut to 60 bytes and gains CR LF, so two make 2 * (60 + 2) = 124.
TEST(TrayNoticeHistory, TwoLongEntriesMakeAtMost124Bytes) {
  TrayNoticeHistory history;
  history.AddNotice(std::string(200, 'a'));
  history.AddNotice(std::string(100, 'b'));
  EXPECT_EQ(history.BuildNoticeText().size(), 124u);
}

// The message comes first in the call but last in the result, after the title and a colon. An
// empty flag counts like "1": the message is taken as already being in GBK.
TEST(NoticeEntry, ConvertsUtf8MessagesOnlyWhenFlaggedZero) {
  EXPECT_EQ(NoticeEntry(Utf8(u8"保存成功"), "正在处理", "0"), "正在处理:保存成功");
  EXPECT_EQ(NoticeEntry("保存成功", "错误", "1"), "错误:保存成功");
  EXPECT_EQ(NoticeEntry("保存成功", "错误", ""), "错误:保存成功");
  EXPECT_EQ(NoticeEntry("", "", "0"), ":");
}

}  // namespace
