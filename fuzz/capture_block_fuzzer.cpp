// Fuzz target of the toolbar's capture block: the splitter reads nothing past
// the block (the bytes lie in a buffer of exactly their size, without a
// terminating zero, so AddressSanitizer sees any read beyond), and the fields
// with their separators put back together give the block's text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "capture_block.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<char[]> block(new char[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(block.get(), data, size);

  const std::string text = BlockText(block.get(), size);
  const std::size_t nul = std::string(block.get(), size).find('\0');
  FUZZ_CHECK(text == std::string(block.get(), nul == std::string::npos ? size : nul));

  const PageBlock page = SplitPageBlock(text);
  std::string joined;
  std::string_view remaining = text;
  for (const std::string* field : {&page.mode, &page.url, &page.title}) {
    FUZZ_CHECK(field->find("\r\n") == std::string::npos);
    const std::size_t separator = remaining.find("\r\n");
    if (separator == std::string_view::npos) {
      FUZZ_CHECK(field->empty());
      continue;
    }
    FUZZ_CHECK(*field == remaining.substr(0, separator));
    joined += *field + "\r\n";
    remaining.remove_prefix(separator + 2);
  }
  FUZZ_CHECK(page.rest == remaining);
  FUZZ_CHECK(joined + page.rest == text);

  const std::string cookie = CookieField(page.rest);
  FUZZ_CHECK(page.rest.starts_with(cookie));
  FUZZ_CHECK(cookie.find("\r\n") == std::string::npos);
  return 0;
}
