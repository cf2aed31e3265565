// Tests of splitting a page block and converting its texts to UTF-8.
#include "captured_page.h"

#include <gtest/gtest.h>

#include "utf8.h"

namespace {

struct SplitCase {
  const char* name;
  std::string block;
  CapturedPage page;
};

class PageSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PageSplitting, GivesModeUrlTitleAndEverythingElseAsContent) {
  const CapturedPage page = ConvertCapturedPage(GetParam().block);
  EXPECT_EQ(page.mode, GetParam().page.mode);
  EXPECT_EQ(page.url, GetParam().page.url);
  EXPECT_EQ(page.title, GetParam().page.title);
  EXPECT_EQ(page.content, GetParam().page.content);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, PageSplitting,
    ::testing::Values(
        SplitCase{"Whole", "0\r\nhttp://a/\r\nT\r\nline 1\r\nline 2\r\n", {"0", "http://a/", "T", "line 1\r\nline 2\r\n"}},
        // Short of separators: the missing fields are empty, nothing is lost.
        SplitCase{"NoTitleSeparator", "0\r\nhttp://a/", {"0", "", "", "http://a/"}}),
    [](const auto& info) { return info.param.name; });

TEST(PageConversion, TurnsGb18030IntoUtf8AndLeavesTheModeAsItIs) {
  // "标题" and "内容" in GB18030, and U+20000 as a four-byte sequence.
  const std::string block = "1\r\nhttp://x/\xD6\xD0\r\n\xB1\xEA\xCC\xE2\r\n\xC4\xDA\xC8\xDD\x95\x32\x82\x36";
  const CapturedPage page = ConvertCapturedPage(block);
  EXPECT_EQ(page.mode, "1");
  EXPECT_EQ(page.url, Utf8(u8"http://x/中"));
  EXPECT_EQ(page.title, Utf8(u8"标题"));
  EXPECT_EQ(page.contentCodePage, CodePage::Gb18030);
  EXPECT_EQ(page.content, "\xC4\xDA\xC8\xDD\x95\x32\x82\x36");
  EXPECT_EQ(ContentInUtf8(page), Utf8(u8"内容\U00020000"));
}

TEST(PageConversion, InvalidBytesBecomeReplacementCharactersAndNothingIsCutShort) {
  const std::string replacement = Utf8(u8"\uFFFD");
  // A lead byte followed by an invalid trail byte, a lone 0xFF, and a lead
  // byte cut off by the end of the text.
  const CapturedPage page = ConvertCapturedPage("0\r\nu\r\n\x81\x20t\r\na\xFF" "b\xB1");
  EXPECT_EQ(page.title.substr(page.title.size() - 2), " t");
  EXPECT_NE(page.title.find(replacement), std::string::npos);
  EXPECT_EQ(ContentInUtf8(page), "a" + replacement + "b" + replacement);
}

}  // namespace
