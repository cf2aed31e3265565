// Cutting narrow text where a character ends.
#include "text_pieces.h"

#include <algorithm>

// Searches backwards from the limit for a byte below 0x30, then forwards if there is none: with
// limit 4, "ab cdef" gives 3, while "abcdef gh" gives 7, more than the limit.
std::size_t TextPieceLength(std::string_view bytes, std::size_t limit) {
  if (bytes.size() <= limit) return bytes.size();
  const auto isBoundary = [](char c) { return static_cast<unsigned char>(c) < 0x30; };
  const auto window = bytes.substr(0, limit);
  const auto last = std::find_if(window.rbegin(), window.rend(), isBoundary);
  if (last != window.rend()) return static_cast<std::size_t>(window.rend() - last);
  const auto next = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(limit), bytes.end(), isBoundary);
  return next == bytes.end() ? bytes.size() : static_cast<std::size_t>(next - bytes.begin()) + 1;
}
