// A plain reading of what a record body's CDATA text holds, written for the
// tests and fuzz targets to compare the fast one-pass builder with: first the
// text is cut at each "]]>", then each piece is read character by character.
#pragma once

#include <string>
#include <string_view>

namespace cdata_reference {

// The well-formed UTF-8 sequences by lead byte: their length and the range
// of their second byte (ED takes A0..BF too: a surrogate, one character).
struct Lead {
  unsigned char first, last;
  std::size_t length;
  unsigned char secondLow, secondHigh;
};
inline constexpr Lead kLeads[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

inline bool XmlAllows(char32_t c) {
  if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
  return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

// The piece with each forbidden character, and each longest start of a
// sequence that cannot be completed, replaced by U+FFFD.
inline std::string Marked(std::string_view text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80) {
      out += XmlAllows(c) ? std::string(1, static_cast<char>(c)) : "\xEF\xBF\xBD";
      ++at;
      continue;
    }
    const Lead* lead = nullptr;
    for (const Lead& l : kLeads)
      if (c >= l.first && c <= l.last) lead = &l;
    std::size_t taken = 1;
    char32_t value = 0;
    if (lead) {
      value = c & (0xFF >> (lead->length + 1));
      while (taken < lead->length && at + taken < text.size()) {
        const unsigned char next = byte(at + taken);
        const bool fits = taken == 1 ? next >= lead->secondLow && next <= lead->secondHigh
                                     : next >= 0x80 && next <= 0xBF;
        if (!fits) break;
        value = value << 6 | (next & 0x3F);
        ++taken;
      }
    }
    const bool whole = lead && taken == lead->length;
    if (whole && XmlAllows(value))
      out.append(text.substr(at, taken));
    else
      out += "\xEF\xBF\xBD";
    at += taken;
  }
  return out;
}

// What CdataText gives for `text`.
inline std::string CdataText(std::string_view text) {
  std::string out;
  for (std::size_t found; (found = text.find("]]>")) != std::string_view::npos;) {
    out += Marked(text.substr(0, found)) + "]]]]><![CDATA[>";
    text.remove_prefix(found + 3);
  }
  return out + Marked(text);
}

}  // namespace cdata_reference
