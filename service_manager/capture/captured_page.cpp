// Splitting a page block into its fields and converting its texts to UTF-8.
#include "captured_page.h"

#include <string_view>

#include "capture_block.h"
#include "text_conversion.h"

CapturedPage ConvertCapturedPage(std::string pageText) {
  CapturedPage page;
  // A view into `pageText`, not a copy: it must not be used once the erase below has moved the
  // bytes.
  std::string_view remaining(pageText);
  page.mode = SplitField(remaining);
  page.url = SplitField(remaining);
  page.title = SplitField(remaining);
  // The difference in size is what the three splits consumed. With 100 bytes in the block and 80
  // remaining, the first 20 are erased and the content moves to the front of the same storage.
  pageText.erase(0, pageText.size() - remaining.size());
  page.content = std::move(pageText);
  page.contentCodePage = CodePage::Gb18030;
  Gb18030ToUtf8(page.url);
  Gb18030ToUtf8(page.title);
  return page;
}

std::string ContentInUtf8(const CapturedPage& page) {
  // The conversion works in place, so it is done on a copy and the page keeps its own bytes.
  std::string content = page.content;
  if (page.contentCodePage == CodePage::Gb18030) Gb18030ToUtf8(content);
  return content;
}
