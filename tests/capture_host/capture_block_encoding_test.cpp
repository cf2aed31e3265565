/*
 * Checks how a capture request becomes the one block of text that the service manager splits
 * again. Requests go in as UTF-8 and the blocks are compared byte for byte in GB18030, with mode,
 * address and title each ended by CR LF and the content last. The remaining tests cover what may
 * not go into a block: NULs are dropped, while a page too large for the section or with a
 * character the code page lacks is refused with its own error.
 */
#include "capture_block_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "utf8.h"

namespace {

// The sender is set on each request but appears in none of the expected blocks.
HostRequest Request(RequestMessage message) {
  HostRequest request;
  request.message = message;
  request.sender = 3;
  return request;
}

// Narrow literals are compiled to GB18030: the expected blocks are written
// as the service manager reads them.
TEST(BuildCaptureBlock, LaysEachMessageOutAsTheServiceManagerSplitsItInGb18030) {
  // The inputs are made from u8 literals, so they are UTF-8 whatever code page the narrow literals
  // are compiled to.
  const std::string url = Utf8(u8"http://例子.cn/页?a=1&b=2");
  const std::string title = Utf8(u8"标题 😀");
  const std::string content = Utf8(u8"第一行\r\n第二行 <b>粗</b>\r\n\r\n𠀀 ÿ é €");
  const std::string chinese = Utf8(u8"中文");
  const std::string cookies = Utf8(u8"a=甲; JSESSIONID=s1");
  HostRequest autosave = Request(RequestMessage::Autosave);
  autosave.mode = "1";
  autosave.url = url;
  autosave.title = title;
  autosave.content = content;
  HostRequest open = Request(RequestMessage::Open);
  open.mode = "0";
  open.url = "http://a/";
  open.title = chinese;
  open.cookies = cookies;
  HostRequest add = Request(RequestMessage::Add);
  add.cookies = "JSESSIONID=s2";
  HostRequest refresh = Request(RequestMessage::Refresh);
  refresh.cookies = "a=1; JSESSIONID=s3";
  // Address, title and content stay unset: the three line ends must still be there, or the reader
  // would take the wrong line for a field.
  HostRequest emptyPage = Request(RequestMessage::Autosave);
  emptyPage.mode = "0";

  // The message numbers are written out and not taken from the program, so that a changed number
  // fails here. Characters written as hex escapes are compared as their exact GB18030 bytes.
  const struct {
    const char* name;
    HostRequest request;
    unsigned message;
    std::string block;
  } kCases[] = {
      {"autosave", autosave, 0x040A,
       "1\r\nhttp://例子.cn/页?a=1&b=2\r\n标题 \x94\x39\xFC\x36\r\n第一行\r\n第二行 <b>粗</b>\r\n\r\n"
       "\x95\x32\x82\x36 \x81\x30\x8B\x37 \xA8\xA6 \xA2\xE3"},
      {"open", open, 0x040C, "0\r\nhttp://a/\r\n中文\r\na=甲; JSESSIONID=s1"},
      {"add", add, 0x040F, "JSESSIONID=s2"},
      {"refresh", refresh, 0x0411, "a=1; JSESSIONID=s3"},
      {"clear", Request(RequestMessage::Clear), 0x0412, ""},
      {"autosave of an empty page", emptyPage, 0x040A, "0\r\n\r\n\r\n"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // The old text must be gone afterwards: the block is replaced, not appended to.
    std::string block = "old";
    // The result converts to true when it holds an error, so false means that the block was built.
    EXPECT_FALSE(BuildCaptureBlock(test.request, block));
    EXPECT_EQ(block, test.block);
    EXPECT_EQ(ChannelMessageNumber(test.request.message), test.message);
  }
}

TEST(BuildCaptureBlock, LeavesNulsOutOfTheContentSoThatTheBlockDoesNotEndInsideIt) {
  HostRequest request = Request(RequestMessage::Autosave);
  request.mode = "1";
  // The length is given because the literal starts with a NUL: without it the string would be
  // empty. Of the 8 bytes, 5 are NULs and only a, b and c may remain.
  const std::string content("\0a\0b\0\0c\0", 8);
  request.content = content;
  std::string block;
  EXPECT_FALSE(BuildCaptureBlock(request, block));
  EXPECT_EQ(block, "1\r\n\r\n\r\nabc");
}

TEST(BuildCaptureBlock, RefusesAPageWhoseBlockAndNulWouldNotFitTheLargestSection) {
  constexpr std::size_t kLimit = 100;
  const std::string head = "1\r\nu\r\nt\r\n";
  HostRequest request = Request(RequestMessage::Autosave);
  request.mode = "1";
  request.url = "u";
  request.title = "t";
  // The head takes 9 bytes, so 100 - 1 - 9 = 90 bytes of content fill a block of 99, and its NUL
  // takes the last byte of the section.
  const std::string fits(kLimit - 1 - head.size(), 'x');
  request.content = fits;
  std::string block;
  EXPECT_FALSE(BuildCaptureBlock(request, block, kLimit));
  EXPECT_EQ(block.size(), kLimit - 1);

  // One byte more; and a page that only grows past the limit in GB18030
  // (two-byte UTF-8 characters of four bytes each).
  std::string widening;
  // 25 characters of two bytes are 50 bytes, which with the head would fit in 100; at four bytes
  // each they are 100 before the head is added. A check of the UTF-8 size alone would let this
  // page through.
  for (std::size_t i = 0; i < kLimit / 4; ++i) widening += "\xC3\xBF";
  for (const std::string& content : {std::string(kLimit - head.size(), 'x'), widening}) {
    SCOPED_TRACE(content.size());
    request.content = content;
    EXPECT_EQ(BuildCaptureBlock(request, block, kLimit).error, HostError::PageTooLarge);
  }
}

// The port writes a character that the code page lacks as "?". Here that is
// U+E78D, a private-use character that iconv's GB18030 has no form for (the
// 2022 edition gave its code to a standard character).
TEST(BuildCaptureBlock, RefusesAPageWithACharacterTheCodePageCannotWriteButKeepsItsOwnQuestionMarks) {
  HostRequest request = Request(RequestMessage::Autosave);
  request.mode = "1";
  // Address and title hold question marks of their own, which must not be taken for lost
  // characters either.
  request.url = "http://a/?q=1";
  request.title = "?";
  const std::string lacking = Utf8(u8"a?\uE78D");
  // The long run of real question marks makes the page large, and the character after it shows
  // that the text behind the run arrives too.
  const std::string questions = Utf8(u8"中?文??") + std::string(300 * 1024, '?') + Utf8(u8"字");
  const struct {
    const char* name;
    std::string content;
    HostError error;
  } kCases[] = {
      {"a character the code page lacks", lacking, HostError::CharactersLost},
      {"question marks in every piece", questions, HostError::None},
      {"a lacking character in the last piece", questions + lacking, HostError::CharactersLost},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    request.content = test.content;
    std::string block;
    EXPECT_EQ(BuildCaptureBlock(request, block).error, test.error);
    // The block is compared only on success; nothing is expected of its text after a refusal.
    if (test.error == HostError::None) {
      EXPECT_EQ(block, "1\r\nhttp://a/?q=1\r\n?\r\n中?文??" + std::string(300 * 1024, '?') + "字");
    }
  }
}

}  // namespace
