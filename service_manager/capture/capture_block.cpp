// Splitting of the toolbar's capture block.
#include "capture_block.h"

#include <cstring>

std::string BlockText(const char* bytes, std::size_t size) {
  if (!bytes || size == 0) return {};
  // The search is bounded by `size`, so the block need not be terminated.
  const void* nul = std::memchr(bytes, '\0', size);
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size;
  return std::string(bytes, length);
}

std::string SplitField(std::string_view& remaining) {
  const std::size_t separator = remaining.find("\r\n");
  if (separator == std::string_view::npos) return {};
  // Copied before the view is moved on, since the next line changes where `remaining` starts.
  std::string field(remaining.substr(0, separator));
  remaining.remove_prefix(separator + 2);
  return field;
}

PageBlock SplitPageBlock(std::string_view text) {
  PageBlock block;
  // The order of these calls is the field order of the block. A short block "0", CR LF, "u" gives
  // mode "0", empty URL and title, and "u" as the rest.
  block.mode = SplitField(text);
  block.url = SplitField(text);
  block.title = SplitField(text);
  block.rest = std::string(text);
  return block;
}

std::string CookieField(std::string_view rest) { return std::string(rest.substr(0, rest.find("\r\n"))); }
