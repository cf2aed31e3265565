// Code-page port on Windows: MultiByteToWideChar/WideCharToMultiByte.
// Wine has no code page 54936; there GBK (936), which GB18030 contains byte
// for byte, stands in for it.
#include "../code_pages.h"

#include <windows.h>

#include "../text_pieces.h"

namespace {

// Bytes converted at once by ConvertCodePage: a page of many megabytes is
// never held whole in UTF-16.
constexpr std::size_t kPieceBytes = 1 << 20;

UINT WindowsCodePage(CodePage page) {
  switch (page) {
    case CodePage::Ansi:
      return CP_ACP;
    case CodePage::Utf8:
      return CP_UTF8;
    case CodePage::Gb18030:
      return IsValidCodePage(54936) ? 54936 : 936;
  }
  return CP_ACP;
}

}  // namespace

std::u16string ToUtf16(std::string_view bytes, CodePage from) {
  if (bytes.empty()) return {};
  const UINT page = WindowsCodePage(from);
  const int length = MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()),
                                         nullptr, 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  MultiByteToWideChar(page, 0, bytes.data(), static_cast<int>(bytes.size()),
                      reinterpret_cast<wchar_t*>(text.data()), length);
  return text;
}

namespace {

// Appends `text` in `to` straight onto the end of `bytes`.
void AppendFromUtf16(std::u16string_view text, CodePage to, std::string& bytes) {
  if (text.empty()) return;
  const UINT page = WindowsCodePage(to);
  const wchar_t* units = reinterpret_cast<const wchar_t*>(text.data());
  const int length =
      WideCharToMultiByte(page, 0, units, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return;
  const std::size_t start = bytes.size();
  bytes.resize(start + static_cast<std::size_t>(length));
  WideCharToMultiByte(page, 0, units, static_cast<int>(text.size()), bytes.data() + start, length, nullptr,
                      nullptr);
}

}  // namespace

std::string FromUtf16(std::u16string_view text, CodePage to) {
  std::string bytes;
  AppendFromUtf16(text, to, bytes);
  return bytes;
}

void AppendConvertedText(std::string_view bytes, CodePage from, CodePage to, std::string& output) {
  while (!bytes.empty()) {
    const std::size_t length = TextPieceLength(bytes, kPieceBytes);
    AppendFromUtf16(ToUtf16(bytes.substr(0, length), from), to, output);
    bytes.remove_prefix(length);
  }
}

std::string ConvertCodePage(std::string_view bytes, CodePage from, CodePage to) {
  std::string text;
  // Three bytes a byte at most into UTF-8 (a lone bad byte becomes U+FFFD);
  // only the part written is ever touched.
  if (to == CodePage::Utf8) text.reserve(bytes.size() * 3);
  AppendConvertedText(bytes, from, to, text);
  return text;
}
