// Tests of the import test, the file-name encoding and the import page URL.
#include "import_url.h"

#include <gtest/gtest.h>

#include "page_urls.h"

namespace {

// Only the last three bytes are compared, with case ignored, so neither a dot nor a name before
// the ending is required. "zt" is too short to hold the ending, and the trailing blank in
// "sales.qzt " shifts the last three characters to "zt ", which does not match.
TEST(IsImportFile, MatchesTheLastThreeCharactersInAnyCase) {
  EXPECT_TRUE(IsImportFile("D:\\forms\\sales.QZT"));
  EXPECT_TRUE(IsImportFile("sales.qzt"));
  EXPECT_TRUE(IsImportFile("salesqZt"));  // no dot needed
  EXPECT_TRUE(IsImportFile("qzt"));
  EXPECT_FALSE(IsImportFile("zt"));
  EXPECT_FALSE(IsImportFile(""));
  EXPECT_FALSE(IsImportFile("loadgui"));
  EXPECT_FALSE(IsImportFile("sales.qzt "));
  EXPECT_FALSE(IsImportFile("销售.qzx"));
}

struct EncodeCase {
  std::string input;
  std::string encoded;
};

class UrlEncodeFormCases : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncodeFormCases, EncodesEveryByteButLettersAndDigits) {
  EXPECT_EQ(UrlEncodeForm(GetParam().input), GetParam().encoded);
}

// The six whitespace bytes each become "+", while a literal "+" becomes %2B, so the two stay
// distinguishable. Punctuation such as "-", "_", "." and "~" is escaped as well. The last input
// gives its length, 2, because a NUL would otherwise end the string. Cases are named by index,
// since the inputs hold characters that a test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Names, UrlEncodeFormCases,
    ::testing::Values(EncodeCase{"", ""}, EncodeCase{"a b.qzt", "a+b%2Eqzt"},
                      EncodeCase{"D:\\forms\\sales.QZT", "D%3A%5Cforms%5Csales%2EQZT"},
                      EncodeCase{"Az09-_.~", "Az09%2D%5F%2E%7E"},
                      EncodeCase{"\t\n\v\f\r ", "++++++"},
                      EncodeCase{"%+", "%25%2B"},
                      EncodeCase{std::string("\x00\xFF", 2), "%00%FF"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(BuildImportUrl, CarriesThePortAndTheEncodedName) {
  EXPECT_EQ(BuildImportUrl("8080", "D:\\forms\\sales.QZT"),
            "http://localhost:8080/vellumo/html/import/createformfromoutqzt.jsp"
            "?filename=D%3A%5Cforms%5Csales%2EQZT");
  EXPECT_EQ(BuildImportUrl("80", "a b.qzt"),
            "http://localhost/vellumo/html/import/createformfromoutqzt.jsp?filename=a+b%2Eqzt");
  // An empty port is not treated like port 80: the colon stays, with nothing after it.
  EXPECT_EQ(BuildImportUrl("", "x.qzt"),
            "http://localhost:/vellumo/html/import/createformfromoutqzt.jsp?filename=x%2Eqzt");
}

TEST(BuildImportUrl, ChineseNamesTravelAsEncodedUtf8) {
  // Narrow literals are GB18030; the URL carries the UTF-8 bytes of 表单 and 销售.
  EXPECT_EQ(BuildImportUrl("8080", "D:\\表单\\销售 2.qzt"),
            "http://localhost:8080/vellumo/html/import/createformfromoutqzt.jsp?filename="
            "D%3A%5C%E8%A1%A8%E5%8D%95%5C%E9%94%80%E5%94%AE+2%2Eqzt");
}

TEST(BuildImportUrl, AUrlThatDoesNotFitTheBufferIsRefusedNotCut) {
  const std::size_t prefix = LocalPageUrl("8080", kImportPagePath).size();
  // Each "a" is encoded as itself, so the URL grows by one character per letter. The prefix is 76
  // characters long, which leaves 947 letters to reach 1023, the longest text that fits beside its
  // terminator.
  const std::string fits(1023 - prefix, 'a');
  EXPECT_EQ(BuildImportUrl("8080", fits).size(), 1023u);
  EXPECT_EQ(BuildImportUrl("8080", fits + "a"), "");
  // A Chinese character is two bytes of the argument but nine characters of the URL.
  const std::string chinese = std::string(1023 - prefix - 8, 'a') + "表";
  // With 939 letters and nine escaped characters the URL has 76 + 939 + 9 = 1024 characters, one
  // too many, although prefix and argument together are just 1017 bytes. The limit therefore has
  // to be applied after the encoding.
  EXPECT_EQ(BuildImportUrl("8080", chinese), "");
}

}  // namespace
