// Code-page port on Linux: iconv. The ANSI code page of the target systems is
// 936, whose bytes GB18030 contains unchanged, so both map to GB18030.
#include "../code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace {

const char* IconvName(CodePage page) { return page == CodePage::Utf8 ? "UTF-8" : "GB18030"; }

struct IconvCloser {
  void operator()(iconv_t* handle) const {
    iconv_close(*handle);
    delete handle;
  }
};
using Iconv = std::unique_ptr<iconv_t, IconvCloser>;

Iconv OpenIconv(const char* to, const char* from) {
  iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return Iconv(new iconv_t(handle));
}

// Converts `input` unit by unit; an invalid or incomplete sequence is replaced
// by `replacement` and skipped by `skip` bytes, as Windows' default conversion does.
std::string Run(iconv_t handle, std::string_view input, const std::string& replacement,
                std::size_t skip) {
  std::string output;
  char buffer[4096];
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
    output.append(buffer, out - buffer);
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      output += replacement;
      const std::size_t step = std::min(skip, inLeft);
      in += step;
      inLeft -= step;
      iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return output;
}

}  // namespace

std::u16string ToUtf16(std::string_view bytes, CodePage from) {
  Iconv handle = OpenIconv("UTF-16LE", IconvName(from));
  if (!handle) return {};
  const std::string replacement("\xFD\xFF", 2);  // U+FFFD
  const std::string utf16 = Run(*handle, bytes, replacement, 1);
  std::u16string text(utf16.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                    static_cast<unsigned char>(utf16[2 * i + 1]) << 8);
  return text;
}

std::string FromUtf16(std::u16string_view text, CodePage to) {
  Iconv handle = OpenIconv(IconvName(to), "UTF-16LE");
  if (!handle) return {};
  std::string utf16;
  utf16.reserve(text.size() * 2);
  for (char16_t unit : text) {
    utf16.push_back(static_cast<char>(unit & 0xFF));
    utf16.push_back(static_cast<char>(unit >> 8));
  }
  return Run(*handle, utf16, "?", 2);
}
