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
// moved). At an invalid or incomplete sequence, or a character `handle`
// cannot write, `onError(at, left)` appends what stands for it and returns
// how many of the `left` bytes from `at` that covers (at least one).
template <typename Text, typename OnError>
void Run(iconv_t handle, const char* input, std::size_t size, Text& output, OnError onError) {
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
      const std::size_t step = std::min(onError(in, inLeft), inLeft);
      in += step;
      inLeft -= step;
      iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
  }
}

// As Windows' default conversion does: `replacement` for the sequence, which
// is skipped by `skip` bytes.
template <typename Text>
void Run(iconv_t handle, const char* input, std::size_t size, Text& output,
         const typename Text::value_type* replacement, std::size_t skip) {
  Run(handle, input, size, output, [&](const char*, std::size_t) {
    output += replacement;
    return skip;
  });
}

void AppendUtf16(iconv_t handle, std::string_view bytes, std::u16string& text) {
  Run(handle, bytes.data(), bytes.size(), text, u"\uFFFD", 1);
}

void AppendUtf16(std::string_view bytes, CodePage from, std::u16string& text) {
  if (Iconv handle = OpenIconv(kUtf16, IconvName(from))) AppendUtf16(*handle, bytes, text);
}

void AppendFromUtf16(iconv_t handle, std::u16string_view text, std::string& bytes) {
  Run(handle, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t), bytes, "?",
      sizeof(char16_t));
}

void AppendFromUtf16(std::u16string_view text, CodePage to, std::string& bytes) {
  if (Iconv handle = OpenIconv(IconvName(to), kUtf16)) AppendFromUtf16(*handle, text, bytes);
}

// Every character iconv decodes has a UTF-8 form, so a text is taken to UTF-8
// in one pass, each invalid or incomplete sequence replaced and skipped by
// one byte as ToUtf16 does.
void AppendToUtf8(std::string_view bytes, CodePage from, std::string& text) {
  Iconv handle = OpenIconv("UTF-8", IconvName(from));
  if (handle) Run(*handle, bytes.data(), bytes.size(), text, "\xEF\xBF\xBD", 1);
}

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// UTF-8 into GB18030 in one pass. Where that pass stops (a bad UTF-8 byte, or
// one of the few private-use characters iconv's GB18030 has no form for),
// the text up to the next byte that is no continuation byte goes the way
// through UTF-16, whose replacements differ for the two cases. Decoding never
// steps over such a byte (a character's later bytes are all continuation
// bytes, a bad byte is skipped alone), so both ways cut the text there alike.
void AppendUtf8ToGb18030(std::string_view bytes, CodePage to, std::string& text) {
  Iconv handle = OpenIconv(IconvName(to), "UTF-8");
  Iconv toUtf16 = OpenIconv(kUtf16, "UTF-8");
  Iconv fromUtf16 = OpenIconv(IconvName(to), kUtf16);
  if (!handle || !toUtf16 || !fromUtf16) return;
  std::u16string wide;
  Run(*handle, bytes.data(), bytes.size(), text, [&](const char* at, std::size_t left) {
    std::size_t length = 1;
    while (length < left && IsContinuationByte(at[length])) ++length;
    wide.clear();
    AppendUtf16(*toUtf16, std::string_view(at, length), wide);
    AppendFromUtf16(*fromUtf16, wide, text);
    return length;
  });
}

}  // namespace

std::u16string ToUtf16(std::string_view bytes, CodePage from) {
  std::u16string text;
  text.reserve(bytes.size());  // never more units than bytes
  AppendUtf16(bytes, from, text);
  return text;
}

std::string FromUtf16(std::u16string_view text, CodePage to) {
  std::string bytes;
  // At most three bytes a unit in UTF-8, four in GB18030.
  bytes.reserve(text.size() * (to == CodePage::Utf8 ? 3 : 4));
  AppendFromUtf16(text, to, bytes);
  return bytes;
}

std::string ConvertCodePage(std::string_view bytes, CodePage from, CodePage to) {
  std::string text;
  // At most three bytes a byte into UTF-8 (a lone invalid byte becomes
  // U+FFFD), four into GB18030. Only the part written is ever touched.
  text.reserve(bytes.size() * (to == CodePage::Utf8 ? 3 : 4));
  AppendConvertedText(bytes, from, to, text);
  return text;
}

void AppendConvertedText(std::string_view bytes, CodePage from, CodePage to, std::string& output) {
  const bool toUtf8 = to == CodePage::Utf8, fromUtf8 = from == CodePage::Utf8;
  if (toUtf8 && !fromUtf8) return AppendToUtf8(bytes, from, output);
  if (fromUtf8 && !toUtf8) return AppendUtf8ToGb18030(bytes, to, output);
  // UTF-8 to UTF-8 replaces what is ill-formed; GB18030 to GB18030 likewise.
  std::u16string wide;
  wide.reserve(bytes.size());
  AppendUtf16(bytes, from, wide);
  AppendFromUtf16(wide, to, output);
}
