// Code-page port on Linux: iconv. The ANSI code page of the target systems is
// 936, whose bytes GB18030 contains unchanged, so both map to GB18030.
#include "../code_pages.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <memory>

namespace {

const char* IconvName(CodePage page) { return page == CodePage::Utf8 ? "UTF-8" : "GB18030"; }

// char16_t in the host's byte order, so UTF-16 text is converted where it lies.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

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

// Converts `input` piece by piece through a small buffer, appending to
// `output` (whose capacity the caller reserves, so a large text is never
// moved); an invalid or incomplete sequence is replaced by `replacement` and
// skipped by `skip` bytes, as Windows' default conversion does.
template <typename Text>
void Run(iconv_t handle, const char* input, std::size_t size, Text& output,
         const typename Text::value_type* replacement, std::size_t skip) {
  using Unit = typename Text::value_type;
  alignas(Unit) char buffer[16384];
  char* in = const_cast<char*>(input);
  std::size_t inLeft = size;
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
    output.append(reinterpret_cast<const Unit*>(buffer), static_cast<std::size_t>(out - buffer) / sizeof(Unit));
    if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
      output += replacement;
      const std::size_t step = std::min(skip, inLeft);
      in += step;
      inLeft -= step;
      iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
  }
}

}  // namespace

std::u16string ToUtf16(std::string_view bytes, CodePage from) {
  Iconv handle = OpenIconv(kUtf16, IconvName(from));
  if (!handle) return {};
  std::u16string text;
  text.reserve(bytes.size());  // never more units than bytes
  Run(*handle, bytes.data(), bytes.size(), text, u"\uFFFD", 1);
  return text;
}

// Every character iconv decodes has a UTF-8 form, so a text is taken to UTF-8
// in one pass, each invalid or incomplete sequence replaced and skipped by
// one byte as ToUtf16 does. Into another code page a character may have no
// form; its replacement then differs from a bad input byte's, which one pass
// cannot tell apart, so that way goes through UTF-16.
void AppendConvertedText(std::string_view bytes, CodePage from, CodePage to, std::string& output) {
  if (to != CodePage::Utf8 || from == CodePage::Utf8) {
    output += FromUtf16(ToUtf16(bytes, from), to);
    return;
  }
  Iconv handle = OpenIconv("UTF-8", IconvName(from));
  if (handle) Run(*handle, bytes.data(), bytes.size(), output, "\xEF\xBF\xBD", 1);
}

std::string ConvertCodePage(std::string_view bytes, CodePage from, CodePage to) {
  std::string text;
  // At most three bytes a byte into UTF-8: a lone invalid byte becomes
  // U+FFFD. Only the part written is ever touched.
  if (to == CodePage::Utf8 && from != CodePage::Utf8) text.reserve(bytes.size() * 3);
  AppendConvertedText(bytes, from, to, text);
  return text;
}

std::string FromUtf16(std::u16string_view text, CodePage to) {
  Iconv handle = OpenIconv(IconvName(to), kUtf16);
  if (!handle) return {};
  std::string bytes;
  // At most three bytes a unit in UTF-8, four in GB18030.
  bytes.reserve(text.size() * (to == CodePage::Utf8 ? 3 : 4));
  Run(*handle, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t), bytes, "?",
      sizeof(char16_t));
  return bytes;
}
