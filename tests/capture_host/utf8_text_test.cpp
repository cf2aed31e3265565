/*
 * Checks by table which byte strings IsValidUtf8 accepts and, for one text of mixed character
 * lengths, where CharacterBoundary cuts it at each limit.
 */
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IsValidUtf8, TakesWellFormedTextAndRefusesEveryIllFormedSequence) {
  const struct {
    const char* name;
    // Holds its own length, so "a\0b" keeps all three bytes. The row cut before ASCII is written
    // as two literals because \xB8 would otherwise take the following letters a to f as more hex
    // digits.
    std::string text;
    bool valid;
  } kCases[] = {
      {"empty", "", true},
      {"ASCII longer than a word", "0123456789abcdefghij", true},
      {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87", true},
      {"two-byte", "\xC3\xA9", true},
      {"four-byte emoji", "\xF0\x9F\x98\x80", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"NUL is a character", std::string("a\0b", 3), true},
      {"lone continuation byte", "abc\x80", false},
      {"overlong two-byte", "\xC0\x80", false},
      {"overlong three-byte", "\xE0\x80\x80", false},
      {"overlong four-byte", "\xF0\x80\x80\x80", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"lead byte F5", "\xF5\x80\x80\x80", false},
      {"cut at the end", "abcdefgh\xE4\xB8", false},
      {"cut before ASCII", "\xE4\xB8" "abcdefgh", false},
      {"Latin-1", "caf\xE9", false},
      {"GB18030", "\xD6\xD0\xCE\xC4", false},
  };
  for (const auto& test : kCases) EXPECT_EQ(IsValidUtf8(test.text), test.valid) << test.name;
}

TEST(CharacterBoundary, NeverCutsACharacter) {
  const std::string text = "a\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a, 中, 😀
  // Indexed by the limit; each value is the last character start, or the end of the text, that is
  // not above it. The second character fills bytes 1 to 3, so limits 1 to 3 give 1, and the third
  // fills 4 to 7, so these give 4. Limit 9 lies past the 8 bytes and gives 8.
  const std::size_t kExpected[] = {0, 1, 1, 1, 4, 4, 4, 4, 8, 8};
  for (std::size_t limit = 0; limit < std::size(kExpected); ++limit)
    EXPECT_EQ(CharacterBoundary(text, limit), kExpected[limit]) << limit;
}

}  // namespace
