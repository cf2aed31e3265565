// Tests of the UTF-8 <-> GB18030 conversions and byte-limited cutting (iconv natively).
#include "text_conversion.h"

#include <gtest/gtest.h>

#include "code_pages.h"
#include "utf8.h"

namespace {

struct Pair {
  std::string utf8;
  std::string gb18030;
};

class BothWays : public ::testing::TestWithParam<Pair> {};

TEST_P(BothWays, ConvertsToAndFrom) {
  std::string text = GetParam().utf8;
  Utf8ToGb18030(text);
  EXPECT_EQ(text, GetParam().gb18030);
  Gb18030ToUtf8(text);
  EXPECT_EQ(text, GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BothWays,
    ::testing::Values(Pair{"", ""}, Pair{"plain ascii", "plain ascii"},
                      // Narrow literals are GB18030 bytes already.
                      Pair{Utf8(u8"保存成功"), "保存成功"},
                      Pair{Utf8(u8"服务管理器 v2"), "服务管理器 v2"},
                      // Four-byte GB18030 sequences: an emoji and the euro sign.
                      Pair{Utf8(u8"\U0001F600"), "\x94\x39\xFC\x36"},
                      Pair{Utf8(u8"\u20AC"), "\xA2\xE3"}),
    [](const auto& info) { return "Text" + std::to_string(info.index); });

TEST(TextConversion, ResultEndsAtFirstZeroByte) {
  std::string text = std::string("ab\0cd", 5);
  Utf8ToGb18030(text);
  EXPECT_EQ(text, "ab");
}

TEST(TextConversion, InvalidUtf8BecomesReplacementWithoutLosingTheRest) {
  std::string text = "a\xFF" "b";
  Utf8ToGb18030(text);
  // U+FFFD in GB18030 is 84 31 A4 37.
  EXPECT_EQ(text, "a\x84\x31\xA4\x37" "b");
}

TEST(TextConversion, AnsiRoundTripThroughUtf16) {
  const std::u16string wide = ToUtf16("错误:x", CodePage::Ansi);
  EXPECT_EQ(wide, u"错误:x");
  EXPECT_EQ(FromUtf16(wide, CodePage::Ansi), "错误:x");
}

// A large page goes to UTF-8 in one pass (natively) or piece by piece (on
// Windows): whatever its bytes, the result is that of the way through UTF-16,
// also where a bad or cut sequence meets the edge of a piece or buffer.
TEST(ConvertCodePage, GivesWhatTheWayThroughUtf16Gives) {
  const std::string bad[] = {"\x81", "\x81\x30", "\x81\x30\x81", "\xFF", "\x80", "\x81\x0A", "\xE4\xB8", std::string(1, '\0')};
  std::string page;
  for (std::size_t i = 0; page.size() < 200000; ++i) {
    page += i % 7 == 0 ? "\x94\x39\xFC\x36" : "\xB1\xEA\xCC\xE2";  // an emoji, then two Chinese characters
    if (i % 41 == 0) page += "\r\n";
    if (i % 997 == 0) page += bad[i / 997 % std::size(bad)];
  }
  for (const std::string& end : bad) {
    const std::string text = page + end;
    for (const CodePage from : {CodePage::Gb18030, CodePage::Ansi, CodePage::Utf8})
      for (const CodePage to : {CodePage::Utf8, CodePage::Gb18030})
        ASSERT_EQ(ConvertCodePage(text, from, to), FromUtf16(ToUtf16(text, from), to))
            << static_cast<unsigned>(from) << " to " << static_cast<unsigned>(to);
  }
  EXPECT_EQ(ConvertCodePage("", CodePage::Gb18030, CodePage::Utf8), "");
}

// UTF-8 goes to GB18030 in one pass natively, and the way through UTF-16
// where that pass stops: the bytes are the same for well-formed text, for
// the few characters iconv's GB18030 lacks (U+E78D, U+E816: "?" each), and
// for every kind of ill-formed UTF-8, also at the end and at the edges of
// iconv's buffer. Each case is also appended to text already there.
TEST(ConvertCodePage, TakesUtf8ToGb18030AsTheWayThroughUtf16Does) {
  const std::string kCases[] = {
      "",
      Utf8(u8"中文 ASCII é ÿ € \uFFFD \uFFFF \uFFFE \u00A0"),
      Utf8(u8"😀𠀀\U0010FFFF\U00010000"),
      Utf8(u8"a\uE78Db\uE816\uE78D中\U0010FFFD"),
      Utf8(u8"\uE78D") + "\xE4\xB8" + Utf8(u8"\uE816"),
      "\xED\xA0\x80\xED\xB0\x80 \xC0\xAF \xE0\x80\xAF \xF4\x90\x80\x80 \xF8\x88\x80\x80\x80",
      "\x80\xBF\xFE\xFF\xC2 \xE4\xB8\xE4\xB8\xAD \xF0\x9F\x98",
      std::string("a\0b", 3) + "\xE4\xB8",
      std::string(16383, 'a') + Utf8(u8"中😀\uE78D") + std::string(8190, 'b') + "\xF0\x9F\x98\x80\xF0\x9F",
      std::string(4095, ' ') + Utf8(u8"😀😀\uE816") + std::string(5000, '\x80'),
  };
  for (const std::string& text : kCases) {
    SCOPED_TRACE(testing::PrintToString(text.substr(0, 80)));
    const std::string expected = FromUtf16(ToUtf16(text, CodePage::Utf8), CodePage::Gb18030);
    EXPECT_EQ(ConvertCodePage(text, CodePage::Utf8, CodePage::Gb18030), expected);
    EXPECT_EQ(ConvertCodePage(text, CodePage::Utf8, CodePage::Ansi), expected);
    std::string appended = "\xB1\xEA";
    AppendConvertedText(text, CodePage::Utf8, CodePage::Gb18030, appended);
    EXPECT_EQ(appended, "\xB1\xEA" + expected);
  }
  EXPECT_EQ(ConvertCodePage(Utf8(u8"a\uE78D\uFFFD"), CodePage::Utf8, CodePage::Gb18030), "a?\x84\x31\xA4\x37");
}

TEST(TruncateToBytes, NeverSplitsACharacter) {
  EXPECT_EQ(TruncateToBytes("short", 57), "short");
  EXPECT_EQ(TruncateToBytes("中文", 3), "中");
  EXPECT_EQ(TruncateToBytes("中文", 1), "");
  EXPECT_EQ(TruncateToBytes("abc", 0), "");
  // A four-byte GB18030 character (an emoji, a surrogate pair in UTF-16) is
  // kept whole or dropped whole.
  const std::string emoji = "\x94\x39\xFC\x36";
  EXPECT_EQ(TruncateToBytes("ab" + emoji + "cd", 5), "ab");
  EXPECT_EQ(TruncateToBytes("ab" + emoji + "cd", 6), "ab" + emoji);
}

}  // namespace
