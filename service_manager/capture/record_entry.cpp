// Building the record entry body and reading the error element of a reply.
#include "record_entry.h"

#include <string_view>

namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><entry xmlns:xsi=\""
    "http://www.w3.org/2001/XMLSchema-instance"
    "\"><id></id><content type=\"xml\"><record formId=\"";
static_assert(kHead.size() == 144);

constexpr std::string_view kCdataEnd = "]]>";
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

// The text with every character XML 1.0 forbids (C0 controls but tab, LF and
// CR; U+FFFE, U+FFFF; surrogates) and every ill-formed byte sequence replaced
// by U+FFFD, the mark the page's invalid bytes already get in its conversion.
// Without it the server refuses the whole body and the page is lost. All
// other bytes are copied as they stand.
void AppendXmlCharacters(std::string& body, std::string_view text) {
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Most of a page is printable ASCII or a Chinese character of three
    // bytes whose lead byte alone says it is allowed: step over them here.
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x80) {
      ++at;
      continue;
    }
    if (((c >= 0xE1 && c <= 0xEC) || c == 0xEE) && at + 2 < text.size() &&
        IsContinuation(static_cast<unsigned char>(text[at + 1])) &&
        IsContinuation(static_cast<unsigned char>(text[at + 2]))) {
      at += 3;
      continue;
    }
    bool allowed = false;
    const std::size_t length = NextCharacter(text, at, &allowed);
    if (!allowed) {
      body.append(text, copied, at - copied);
      body += kReplacement;
      copied = at + length;
    }
    at += length;
  }
  body.append(text, copied, std::string_view::npos);
}

// Replacing characters never makes or breaks a "]]>" (the mark holds no
// ASCII, and ASCII bytes are never part of an ill-formed piece), so the text
// is split at its own CDATA ends first.
void AppendCdata(std::string& body, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(kCdataEnd, start)) != std::string_view::npos; start = found + 3) {
    AppendXmlCharacters(body, text.substr(start, found - start));
    body += kCdataSplit;
  }
  AppendXmlCharacters(body, text.substr(start));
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
  body.reserve(kHead.size() + formId.size() + 3 * fields.contentField.size() + page.content.size() +
               2 * fields.titleField.size() + page.title.size() + 2 * fields.urlField.size() +
               page.url.size() + 160);
  body += kHead;
  body += formId;
  body += "\"><";
  body += fields.contentField;
  body += " attachment=\"true\"><![CDATA[0\r\n";
  AppendCdata(body, page.content);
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
