// Fuzz target of the file-name encoding of the import page: the output holds
// only letters, digits, "+" and "%" with two upper-case hex digits, and
// decodes back to the input (white space read back as one space); the import
// URL is either whole within the browser's buffer or empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "import_url.h"

namespace {

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }
bool IsAlphanumeric(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool Decode(const std::string& text, std::string& bytes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      bytes += ' ';
    } else if (text[i] == '%') {
      if (i + 2 >= text.size()) return false;
      if (!IsUpperHex(text[i + 1]) || !IsUpperHex(text[i + 2])) return false;
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else if (IsAlphanumeric(text[i])) {
      bytes += text[i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string encoded = UrlEncodeForm(input);
  std::string decoded;
  FUZZ_CHECK(Decode(encoded, decoded));
  std::string spaced = input;
  for (char& c : spaced)
    if (c == ' ' || (c >= '\t' && c <= '\r')) c = ' ';
  FUZZ_CHECK(decoded == spaced);

  const std::string url = BuildImportUrl("8080", input);
  FUZZ_CHECK(url.size() <= 1023);
  FUZZ_CHECK(url.empty() || url.starts_with("http://localhost:8080/"));
  return 0;
}
