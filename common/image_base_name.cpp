// The file name of an image path, split as characters.
#include "image_base_name.h"

#include "code_pages.h"

std::string ImageBaseName(const std::string& path) {
  const std::u16string wide = ToUtf16(path, CodePage::Ansi);
  const std::size_t separator = wide.find_last_of(u"\\/");
  if (separator == std::u16string::npos) return path;
  return FromUtf16(std::u16string_view(wide).substr(separator + 1), CodePage::Ansi);
}
