// Fuzz target of the Base64 encoder: the text has the standard length and
// alphabet, zero unused bits, and decodes back to the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base64.h"
#include "fuzz_check.h"

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A decoder of its own, strict about padding and unused bits.
bool Decode(const std::string& text, std::string& bytes) {
  if (text.size() % 4 != 0) return false;
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    unsigned group = 0;
    int padding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text[at + i];
      if (c == '=') {
        if (!last || i < 2) return false;
        ++padding;
        group <<= 6;
        continue;
      }
      if (padding > 0) return false;
      const std::size_t value = kAlphabet.find(c);
      if (value == std::string_view::npos) return false;
      group = group << 6 | static_cast<unsigned>(value);
    }
    const int count = 3 - padding;
    if ((group & ((1u << (8 * padding)) - 1)) != 0) return false;  // unused bits are zero
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(group >> (16 - 8 * i) & 0xFF);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = Base64Encode(bytes);
  FUZZ_CHECK(text.size() == (size + 2) / 3 * 4);
  std::string decoded;
  FUZZ_CHECK(Decode(text, decoded));
  FUZZ_CHECK(decoded == bytes);
  return 0;
}
