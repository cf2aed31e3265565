// Building the record entry body and reading the error element of a reply.
#include "record_entry.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "code_pages.h"
#include "text_pieces.h"

namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><entry xmlns:xsi=\""
    "http://www.w3.org/2001/XMLSchema-instance"
    "\"><id></id><content type=\"xml\"><record formId=\"";
static_assert(kHead.size() == 144);

constexpr std::string_view kCdataSplit = "]]]]><![CDATA[>";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// How many bytes from `at` make one character (or one ill-formed piece) of
// the UTF-8 text, and whether XML 1.0 allows it. A piece that is not a
// well-formed sequence is its longest start that could still have become one,
// as UTF-8 decoders count it. A surrogate (ED A0..BF xx) counts as one
// character, so each unpaired half becomes one mark.
std::size_t NextCharacter(std::string_view text, std::size_t at, bool* allowed) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  *allowed = false;
  if (lead < 0x80) {
    *allowed = lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r';
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;  // a continuation byte without a lead, C0, C1, F5..FF
  }
  std::size_t taken = 1;
  if (at + 1 >= text.size() || byte(at + 1) < low || byte(at + 1) > high) return taken;
  for (taken = 2; taken < length; ++taken)
    if (at + taken >= text.size() || !IsContinuation(byte(at + taken))) return taken;
  const bool surrogate = lead == 0xED && byte(at + 1) >= 0xA0;
  const bool noncharacter = lead == 0xEF && byte(at + 1) == 0xBF && byte(at + 2) >= 0xBE;  // U+FFFE, U+FFFF
  *allowed = !surrogate && !noncharacter;
  return length;
}

// Eight bytes read at once, in whatever order the machine keeps them: only
// "is any of them such a byte" is asked of the word.
std::uint64_t Word(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The word whose bytes in memory are `bytes`, the first one first.
constexpr std::uint64_t WordOf(const unsigned char (&bytes)[8]) {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) {
    const int shift = std::endian::native == std::endian::little ? 8 * i : 8 * (7 - i);
    word |= static_cast<std::uint64_t>(bytes[i]) << shift;
  }
  return word;
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// True when all eight bytes are printable ASCII other than ']' (the only
// byte that can start a CDATA end): such a word is copied as it stands.
bool IsPlainWord(std::uint64_t word) {
  const std::uint64_t control = word - kOnes * 0x20;             // high bit set below 0x20...
  const std::uint64_t bracket = (word ^ (kOnes * ']')) - kOnes;  // ...or at a ']'
  return ((control | bracket | word) & kHighBits) == 0;
}

// A lead byte of three that alone says the character is allowed: not E0
// (overlong forms), ED (surrogates) or EF (U+FFFE, U+FFFF).
bool IsPlainLead(unsigned char c) { return (c >= 0xE1 && c <= 0xEC) || c == 0xEE; }

// The first six of eight bytes are two characters of three bytes, a lead
// 1110xxxx and two continuations 10xxxxxx each (what the leads are exactly
// is asked apart).
constexpr std::uint64_t kTwoCharacterMask = WordOf({0xF0, 0xC0, 0xC0, 0xF0, 0xC0, 0xC0, 0, 0});
constexpr std::uint64_t kTwoCharacterBits = WordOf({0xE0, 0x80, 0x80, 0xE0, 0x80, 0x80, 0, 0});

// Appends the text as the content of CDATA sections, in one pass: each "]]>"
// ends one section and starts the next ("]]" + "]]><![CDATA[" + ">"), and
// every character XML 1.0 forbids (C0 controls but tab, LF and CR; U+FFFE,
// U+FFFF; surrogates) and every ill-formed byte sequence becomes U+FFFD, the
// mark the page's invalid bytes already get in its conversion. Without it
// the server refuses the whole body and the page is lost. All other bytes
// are copied as they stand, in runs as long as they come.
void AppendCdata(std::string& body, std::string_view text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* copied = begin;
  const auto copyUpTo = [&](const char* at) { body.append(copied, static_cast<std::size_t>(at - copied)); };
  for (const char* at = begin; at < end;) {
    // Most of a page is printable ASCII or Chinese characters of three bytes
    // whose lead byte alone says they are allowed: step over them eight
    // bytes or two characters at a time.
    const auto c = static_cast<unsigned char>(*at);
    if (c >= 0x20 && c < 0x80) {
      if (end - at >= 8 && IsPlainWord(Word(at))) {
        at += 8;
      } else if (c == ']' && end - at >= 3 && at[1] == ']' && at[2] == '>') {
        copyUpTo(at);
        body += kCdataSplit;
        at += 3;
        copied = at;
      } else {
        ++at;
      }
      continue;
    }
    if (IsPlainLead(c)) {
      const char* const run = at;
      while (end - at >= 8 && (Word(at) & kTwoCharacterMask) == kTwoCharacterBits &&
             IsPlainLead(static_cast<unsigned char>(at[0])) && IsPlainLead(static_cast<unsigned char>(at[3])))
        at += 6;
      if (end - at >= 3 && IsPlainLead(static_cast<unsigned char>(at[0])) &&
          IsContinuation(static_cast<unsigned char>(at[1])) && IsContinuation(static_cast<unsigned char>(at[2])))
        at += 3;
      if (at != run) continue;
    }
    bool allowed = false;
    const std::size_t length = NextCharacter(text, static_cast<std::size_t>(at - begin), &allowed);
    if (!allowed) {
      copyUpTo(at);
      body += kReplacement;
      copied = at + length;
    }
    at += length;
  }
  copyUpTo(end);
}

// GB18030 bytes converted at once while the body is built: the piece and its
// UTF-8 stay in the processor's cache between conversion and copying.
constexpr std::size_t kContentPieceBytes = 64 * 1024;

// The page's GB18030 content as CDATA text, converted a piece at a time into
// one reused buffer: the same bytes as AppendCdata of the whole content in
// UTF-8. Pieces end after a byte below 0x30, which the piece's UTF-8 ends
// with too, so no character and no "]]>" spans two pieces. The converted
// text ends at its first zero byte, as Gb18030ToUtf8 ends it.
void AppendGb18030Cdata(std::string& body, std::string_view content) {
  std::string piece;
  piece.reserve(3 * kContentPieceBytes);
  while (!content.empty()) {
    const std::size_t length = TextPieceLength(content, kContentPieceBytes);
    piece.clear();
    AppendConvertedText(content.substr(0, length), CodePage::Gb18030, CodePage::Utf8, piece);
    content.remove_prefix(length);
    const std::size_t zero = piece.find('\0');
    AppendCdata(body, std::string_view(piece).substr(0, zero));
    if (zero != std::string::npos) return;
  }
}

// The content element's text after its "0" CR LF, whatever the content's code page.
void AppendContentCdata(std::string& body, const CapturedPage& page) {
  if (page.contentCodePage == CodePage::Gb18030)
    AppendGb18030Cdata(body, page.content);
  else
    AppendCdata(body, page.content);
}

// <name><![CDATA[text]]></name>
void AppendElement(std::string& body, const std::string& name, const std::string& text) {
  body += '<';
  body += name;
  body += "><![CDATA[";
  AppendCdata(body, text);
  body += "]]></";
  body += name;
  body += '>';
}

}  // namespace

std::string RecordCreationUrl(const std::string& formUrl) {
  return formUrl + "/records?serviceId=" + kServiceId;
}

std::string CdataText(const std::string& text) {
  std::string result;
  AppendCdata(result, text);
  return result;
}

std::string BuildEntryXml(const std::string& formId, const PageFieldNames& fields,
                          const CapturedPage& page) {
  std::string body;
  // Room for everything but CDATA splits: a large page is then copied once.
  // GB18030 takes up to three times its bytes in UTF-8 (a lone bad byte
  // becomes U+FFFD); only the part written is ever touched.
  const std::size_t contentRoom = page.content.size() * (page.contentCodePage == CodePage::Gb18030 ? 3 : 1);
  body.reserve(kHead.size() + formId.size() + 3 * fields.contentField.size() + contentRoom +
               2 * fields.titleField.size() + page.title.size() + 2 * fields.urlField.size() +
               page.url.size() + 160);
  body += kHead;
  body += formId;
  body += "\"><";
  body += fields.contentField;
  body += " attachment=\"true\"><![CDATA[0\r\n";
  AppendContentCdata(body, page);
  body += "]]></";
  body += fields.contentField;
  body += '>';
  if (!fields.titleField.empty()) AppendElement(body, fields.titleField, page.title);
  if (!fields.urlField.empty()) AppendElement(body, fields.urlField, page.url);
  body += "</record></content></entry>";
  return body;
}

std::optional<std::string> FindErrorInfo(const std::string& reply) {
  constexpr std::string_view kOpen = "<error><info>";
  const std::size_t start = reply.find(kOpen);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t end = reply.find("</info></error>");
  if (end == std::string::npos || end < start + kOpen.size()) return std::string();
  return reply.substr(start + kOpen.size(), end - start - kOpen.size());
}
