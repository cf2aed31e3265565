// In-place UTF-8 <-> GB18030 conversions.
#include "text_conversion.h"

#include "code_pages.h"

namespace {

void Convert(std::string& text, CodePage from, CodePage to) {
  std::string converted = FromUtf16(ToUtf16(text, from), to);
  // The converted text is taken up to its first zero byte, as a C string would be.
  converted.resize(converted.find('\0') == std::string::npos ? converted.size()
                                                             : converted.find('\0'));
  text = std::move(converted);
}

}  // namespace

void Utf8ToGb18030(std::string& text) { Convert(text, CodePage::Utf8, CodePage::Gb18030); }

void Gb18030ToUtf8(std::string& text) { Convert(text, CodePage::Gb18030, CodePage::Utf8); }
