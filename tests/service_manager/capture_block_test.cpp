// Tests of the capture block's text and fields.
#include "capture_block.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const std::string& bytes) { return BlockText(bytes.data(), bytes.size()); }

TEST(BlockText, EndsAtTheFirstNulOrAtTheEndOfTheBytes) {
  EXPECT_EQ(Text(std::string("abc\0def", 7)), "abc");
  EXPECT_EQ(Text(std::string("\0abc", 4)), "");
  EXPECT_EQ(Text("abc"), "abc");  // no NUL: all of it, nothing beyond
  EXPECT_EQ(BlockText(nullptr, 0), "");
  // Reads no byte past `size` even when the memory goes on.
  const char wider[] = "abcdef";
  EXPECT_EQ(BlockText(wider, 3), "abc");
}

struct PageCase {
  const char* name;
  std::string text;
  PageBlock expected;
};

class PageBlocks : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageBlocks, SplitAtTheFirstThreeSeparators) {
  const PageBlock block = SplitPageBlock(GetParam().text);
  EXPECT_EQ(block.mode, GetParam().expected.mode);
  EXPECT_EQ(block.url, GetParam().expected.url);
  EXPECT_EQ(block.title, GetParam().expected.title);
  EXPECT_EQ(block.rest, GetParam().expected.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageBlocks,
    ::testing::Values(
        PageCase{"Whole", "0\r\nhttp://a/b\r\n标题\r\n内容", {"0", "http://a/b", "标题", "内容"}},
        PageCase{"ContentKeepsItsSeparators",
                 "1\r\nu\r\nt\r\nline 1\r\nline 2\r\n\r\n",
                 {"1", "u", "t", "line 1\r\nline 2\r\n\r\n"}},
        PageCase{"NothingIsTrimmed", " 0 \r\n u \r\n\r\n c ", {" 0 ", " u ", "", " c "}},
        PageCase{"LoneCrAndLfDoNotSeparate", "0\ra\nb\r\nu\r\nt\r\nc", {"0\ra\nb", "u", "t", "c"}},
        // Too few separators: each missing field is empty and the text left
        // over is kept whole, so it ends up in the last field.
        PageCase{"TwoSeparators", "0\r\nhttp://a\r\n标题", {"0", "http://a", "", "标题"}},
        PageCase{"OneSeparator", "0\r\nhttp://a", {"0", "", "", "http://a"}},
        PageCase{"NoSeparator", "just text", {"", "", "", "just text"}},
        PageCase{"Empty", "", {"", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CookieField, IsTheFourthLineWithOrWithoutItsSeparator) {
  EXPECT_EQ(CookieField(SplitPageBlock("0\r\nu\r\nt\r\na=1; JSESSIONID=x").rest), "a=1; JSESSIONID=x");
  EXPECT_EQ(CookieField(SplitPageBlock("0\r\nu\r\nt\r\na=1; JSESSIONID=x\r\nmore\r\n").rest),
            "a=1; JSESSIONID=x");
  EXPECT_EQ(CookieField(SplitPageBlock("0\r\nu\r\nt\r\n").rest), "");
}

}  // namespace
