// Tests of the record entry body (against golden bytes, and read back with
// an XML parser) and of the error element of replies.
#include "record_entry.h"

#include <gtest/gtest.h>

#include <map>

#include "cdata_reference.h"
#include "record_fields.h"
#include "utf8.h"

namespace {

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><entry xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
    "<id></id><content type=\"xml\"><record formId=\"";

CapturedPage Page(const std::string& content, const std::string& title, const std::string& url) {
  return CapturedPage{"0", url, title, content};
}

TEST(RecordEntry, HeadIsTheFixed144Bytes) {
  EXPECT_EQ(kHead.size(), 144u);
  EXPECT_EQ(BuildEntryXml("f", {"c", "", ""}, Page("", "", "")).substr(0, 144), kHead);
}

TEST(RecordEntry, HoldsContentTitleAndUrlElementsInThatOrder) {
  EXPECT_EQ(BuildEntryXml("form-1", {"pc", "pt", "pu"}, Page(Utf8(u8"正文\r\n2"), Utf8(u8"标题"), "http://a/?b=1&c")),
            kHead + "form-1\"><pc attachment=\"true\"><![CDATA[0\r\n" + Utf8(u8"正文") +
                "\r\n2]]></pc><pt><![CDATA[" + Utf8(u8"标题") +
                "]]></pt><pu><![CDATA[http://a/?b=1&c]]></pu></record></content></entry>");
}

TEST(RecordEntry, LeavesOutTheTitleAndUrlElementsWithoutTheirFields) {
  EXPECT_EQ(BuildEntryXml("f", {"c", "", ""}, Page("x", "t", "u")),
            kHead + "f\"><c attachment=\"true\"><![CDATA[0\r\nx]]></c></record></content></entry>");
  EXPECT_EQ(BuildEntryXml("f", {"c", "", "u"}, Page("x", "t", "http://u/")),
            kHead + "f\"><c attachment=\"true\"><![CDATA[0\r\nx]]></c><u><![CDATA[http://u/]]></u>"
                    "</record></content></entry>");
}

TEST(RecordEntry, EmptyContentStillStartsWithZeroCrLf) {
  EXPECT_EQ(BuildEntryXml("f", {"c", "t", ""}, Page("", "", "")),
            kHead + "f\"><c attachment=\"true\"><![CDATA[0\r\n]]></c><t><![CDATA[]]></t>"
                    "</record></content></entry>");
}

// The text of every element below <record>; the body must be well-formed.
std::map<std::string, std::string> ParsedFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  EXPECT_TRUE(ParsedRecordFields(body, fields)) << body;
  return fields;
}

TEST(RecordEntry, CdataEndInAnyFieldReadsBackAsTheExactCapturedText) {
  // XML reads the CR LF after the leading "0" as LF; the texts themselves
  // hold no CR so that they compare byte for byte.
  const std::string content = Utf8(u8"a]]>b]]]>>c ]]> 中]]>");
  const std::string title = "]]>";
  const std::string url = "http://x/?q=]]]]>]]";
  const auto fields = ParsedFields(BuildEntryXml("f", {"c", "t", "u"}, Page(content, title, url)));
  EXPECT_EQ(fields.at("c"), "0\n" + content);
  EXPECT_EQ(fields.at("t"), title);
  EXPECT_EQ(fields.at("u"), url);
}

// A character the body cannot hold as it stands, with what stands in its
// place: U+FFFD, once for each character or ill-formed piece.
struct ForbiddenCase {
  const char* name;
  std::string text;
  int marks;
};

void PrintTo(const ForbiddenCase& forbidden, std::ostream* out) { *out << forbidden.name; }

const std::string kMark = "\xEF\xBF\xBD";

class ForbiddenCharacter : public ::testing::TestWithParam<ForbiddenCase> {};

TEST_P(ForbiddenCharacter, BecomesTheReplacementMarkBetweenItsNeighboursInEveryField) {
  // Valid neighbours on both sides, a double-byte character and ASCII, and
  // the character again at the very start and end of the text.
  const std::string& bad = GetParam().text;
  const auto around = [&](const std::string& mark) {
    return mark + Utf8(u8"中") + mark + "a" + mark + "]]>" + mark;
  };
  std::string marks;
  for (int i = 0; i < GetParam().marks; ++i) marks += kMark;
  const std::string captured = around(bad), expected = around(marks);

  const std::string body = BuildEntryXml("f", {"c", "t", "u"}, Page(captured, captured, captured));
  // Byte for byte the body of a page that held the mark itself.
  EXPECT_EQ(body, BuildEntryXml("f", {"c", "t", "u"}, Page(expected, expected, expected)));
  const auto fields = ParsedFields(body);
  EXPECT_EQ(fields.at("c"), "0\n" + expected);
  EXPECT_EQ(fields.at("t"), expected);
  EXPECT_EQ(fields.at("u"), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, ForbiddenCharacter,
    ::testing::Values(ForbiddenCase{"Nul", std::string(1, '\0'), 1}, ForbiddenCase{"StartOfHeading", "\x01", 1},
                      ForbiddenCase{"Backspace", "\x08", 1}, ForbiddenCase{"VerticalTab", "\x0B", 1},
                      ForbiddenCase{"FormFeed", "\x0C", 1}, ForbiddenCase{"ShiftOut", "\x0E", 1},
                      ForbiddenCase{"UnitSeparator", "\x1F", 1},
                      ForbiddenCase{"FormFeedTwice", "\x0C\x0C", 2},
                      ForbiddenCase{"NoncharacterFFFE", "\xEF\xBF\xBE", 1},
                      ForbiddenCase{"NoncharacterFFFF", "\xEF\xBF\xBF", 1},
                      ForbiddenCase{"HighSurrogate", "\xED\xA0\x80", 1},
                      ForbiddenCase{"LowSurrogate", "\xED\xBF\xBF", 1},
                      ForbiddenCase{"SurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", 2},
                      // Ill-formed UTF-8: each longest start of a sequence is one piece.
                      ForbiddenCase{"LoneContinuation", "\x80", 1},
                      ForbiddenCase{"OverlongSlash", "\xC0\xAF", 2},
                      ForbiddenCase{"CutThreeByteSequence", "\xE4\xB8", 1},
                      ForbiddenCase{"CutFourByteSequence", "\xF0\x9F\x98", 1},
                      ForbiddenCase{"BeyondUnicode", "\xF4\x90\x80\x80", 4},
                      ForbiddenCase{"NoUtf8Byte", "\xFF", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordEntry, CharactersXmlAllowsStayByteForByte) {
  // Tab, LF and CR; DEL and the C1 controls; the mark itself; the last
  // characters below the surrogates and below U+FFFE; the first and last
  // characters above the BMP.
  const std::string text = "\t\n\r\x7F" + Utf8(u8"\u0085\u009F\uFFFD\uD7FF\uFDD0\uFFFD\U00010000\U0010FFFF") +
                           "\xEF\xBF\xBD";
  EXPECT_EQ(CdataText(text), text);
  EXPECT_EQ(BuildEntryXml("f", {"c", "t", "u"}, Page(text, text, text)),
            kHead + "f\"><c attachment=\"true\"><![CDATA[0\r\n" + text + "]]></c><t><![CDATA[" + text +
                "]]></t><u><![CDATA[" + text + "]]></u></record></content></entry>");
}

TEST(RecordEntry, CdataTextSplitsOnlyAtCdataEnds) {
  EXPECT_EQ(CdataText("plain ]] > ]>"), "plain ]] > ]>");
  EXPECT_EQ(CdataText("]]>"), "]]]]><![CDATA[>");
  EXPECT_EQ(CdataText("a]]]>"), "a]]]]]><![CDATA[>");
  EXPECT_EQ(CdataText(""), "");
}

// The builder steps over eight bytes at once where it can: each piece that
// must change (or end a word early), at every offset of a word, between runs
// of ASCII or of Chinese characters, and at the very end of the text, gives
// what a plain reading of the rules gives.
TEST(RecordEntry, CdataTextAgreesWithAPlainReadingAtEveryWordOffset) {
  const std::string pieces[] = {
      std::string(1, '\0'), "\x01", "\x1F", "\t", "\r\n", "\x7F", "]", "]]", "]]>", "]]]>", "]>",
      "\xEF\xBF\xBE", "\xEF\xBF\xBF", "\xEF\xBF\xBD", "\xED\xA0\x80", "\xED\x9F\xBF", "\xE0\x9F\x80",
      "\xE0\xA0\x80", "\x80", "\xBF", "\xC0\xAF", "\xC2", "\xC2\x80", "\xE4", "\xE4\xB8", "\xF0\x9F",
      "\xF0\x9F\x98", "\xF0\x9F\x98\x80", "\xF4\x90\x80\x80", "\xF5", "\xFF", Utf8(u8"\u4E2D")};
  const std::string fillers[] = {"abcdefghijklmnopq", Utf8(u8"中文字符测试页面"), "a" + Utf8(u8"中文") + "bc"};
  for (const std::string& piece : pieces)
    for (const std::string& filler : fillers)
      for (std::size_t offset = 0; offset <= 17 && offset <= filler.size(); ++offset)
        for (const std::string& text : {filler.substr(0, offset) + piece + filler, filler.substr(0, offset) + piece,
                                        filler.substr(0, offset) + piece + piece + filler.substr(offset)}) {
          ASSERT_EQ(CdataText(text), cdata_reference::CdataText(text)) << ::testing::PrintToString(text);
        }
}

// A page from the toolbar keeps its GB18030 content, which the body converts
// a piece at a time: whatever meets the edge of a piece (a bad or cut
// sequence, a forbidden character, "]]>", a four-byte character, a zero
// byte) reads as in the content converted whole, with or without a place to
// cut before it.
TEST(RecordEntry, Gb18030ContentGivesTheBodyOfTheContentConvertedWhole) {
  const std::string pieces[] = {"\x81", "\x81\x30", "\x81\x30\x81", "\xFF", "\x80", "\x81\x0A", "\x01", "\x0C",
                                "]]>", "]]", ">", "\x84\x31\xA4\x39" /* U+FFFF */, "\x94\x39\xFC\x36" /* an emoji */,
                                std::string(1, '\0')};
  const std::string chinese = "\xB1\xEA";  // 标
  for (const std::string& piece : pieces)
    for (const std::string start : {"", "x\n"})
      for (std::size_t before = 65528; before <= 65540; ++before) {
        std::string content = start;
        while (content.size() + 2 <= before) content += chinese;
        if (content.size() < before) content += 'a';
        content += piece + "]]>" + chinese + "\r\n" + chinese + "]";
        const CapturedPage page{"0", "u", "t", content, CodePage::Gb18030};
        const CapturedPage whole{"0", "u", "t", ContentInUtf8(page)};
        ASSERT_EQ(BuildEntryXml("f", {"c", "t", "u"}, page), BuildEntryXml("f", {"c", "t", "u"}, whole))
            << ::testing::PrintToString(piece) << " after " << before << " bytes";
      }
}

TEST(RecordEntry, IsPostedToTheFormsRecordsWithTheServiceIdentifier) {
  EXPECT_EQ(RecordCreationUrl("http://h/vellumo/service/s/s1/forms/f1"),
            "http://h/vellumo/service/s/s1/forms/f1/records?serviceId=7c4e19b3-5a0d-4f62-b8e7-3d91c0a6f258");
}

struct ErrorCase {
  const char* reply;
  bool found;
  const char* info;
};

void PrintTo(const ErrorCase& error, std::ostream* out) { *out << ::testing::PrintToString(error.reply); }

class ErrorReply : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorReply, GivesTheInfoTextOfTheErrorElement) {
  const auto info = FindErrorInfo(GetParam().reply);
  ASSERT_EQ(info.has_value(), GetParam().found);
  if (info) {
    EXPECT_EQ(*info, GetParam().info);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ErrorReply,
    ::testing::Values(ErrorCase{"<entry><id>record-1</id></entry>", false, ""},
                      ErrorCase{"<error><info>form is full</info></error>", true, "form is full"},
                      ErrorCase{"x<error><info></info></error>y", true, ""},
                      ErrorCase{"<error><info>no end", true, ""},
                      // The closing tags are searched from the start of the reply.
                      ErrorCase{"</info></error><error><info>late", true, ""},
                      ErrorCase{"<error> <info>spaced</info></error>", false, ""}));

}  // namespace
