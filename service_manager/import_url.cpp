// Import test, file-name encoding and the import page URL.
#include "import_url.h"

#include "page_urls.h"
#include "text_conversion.h"

namespace {

// Fixed ASCII ranges keep the answer independent of the locale, and bytes from 0x80 up are never
// alphanumeric.
bool IsAsciiAlphanumeric(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9');
}

// The standard white-space class of the C locale.
bool IsWhiteSpace(unsigned char byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool IsImportFile(const std::string& argument) {
  // The size is unsigned: without this test, subtracting 3 from a shorter length would wrap round
  // to a huge position.
  if (argument.size() < 3) return false;
  const std::string tail = argument.substr(argument.size() - 3);
  return LowerAscii(tail[0]) == 'q' && LowerAscii(tail[1]) == 'z' && LowerAscii(tail[2]) == 't';
}

std::string UrlEncodeForm(const std::string& text) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char c : text) {
    // A plain char may be negative, and its shifted value would then index outside the digit
    // table.
    const auto byte = static_cast<unsigned char>(c);
    if (IsAsciiAlphanumeric(byte)) {
      encoded += c;
    } else if (IsWhiteSpace(byte)) {
      encoded += '+';
    } else {
      encoded += '%';
      // The high four bits come first: byte 0xE4 gives digits 14 and 4, written "%E4".
      encoded += kHexDigits[byte >> 4];
      encoded += kHexDigits[byte & 0x0F];
    }
  }
  return encoded;
}

std::string BuildImportUrl(const std::string& localPort, const std::string& fileArgument) {
  std::string name = fileArgument;
  // Converted in place before the encoding, so that the percent escapes spell the UTF-8 bytes of
  // the name.
  Gb18030ToUtf8(name);
  const std::string url = LocalPageUrl(localPort, kImportPagePath) + UrlEncodeForm(name);
  return FitsBuffer(url, kImportUrlBufferSize) ? url : std::string();
}
