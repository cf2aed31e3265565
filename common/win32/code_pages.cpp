// Code-page port on Windows: MultiByteToWideChar/WideCharToMultiByte.
// Wine has no code page 54936; there GBK (936), which GB18030 contains byte
// for byte, stands in for it.
#include "../code_pages.h"

#include <windows.h>

#include <algorithm>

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

// Where a piece of at most kPieceBytes at the start of `bytes` ends so that
// no character is cut: right after its last byte below 0x30. Such a byte is a
// character of its own in every code page used here (no lead, second or
// later byte of GBK, GB18030, UTF-8 or the other double-byte code pages is
// below 0x30), so each side converts exactly as within the whole text. A
// piece without one runs to the next such byte, or to the end.
std::size_t PieceLength(std::string_view bytes) {
  if (bytes.size() <= kPieceBytes) return bytes.size();
  const auto isBoundary = [](char c) { return static_cast<unsigned char>(c) < 0x30; };
  const auto window = bytes.substr(0, kPieceBytes);
  const auto last = std::find_if(window.rbegin(), window.rend(), isBoundary);
  if (last != window.rend()) return static_cast<std::size_t>(window.rend() - last);
  const auto next = std::find_if(bytes.begin() + kPieceBytes, bytes.end(), isBoundary);
  return next == bytes.end() ? bytes.size() : static_cast<std::size_t>(next - bytes.begin()) + 1;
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

std::string FromUtf16(std::u16string_view text, CodePage to) {
  if (text.empty()) return {};
  const UINT page = WindowsCodePage(to);
  const wchar_t* units = reinterpret_cast<const wchar_t*>(text.data());
  const int length =
      WideCharToMultiByte(page, 0, units, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(page, 0, units, static_cast<int>(text.size()), bytes.data(), length, nullptr,
                      nullptr);
  return bytes;
}

std::string ConvertCodePage(std::string_view bytes, CodePage from, CodePage to) {
  std::string text;
  // Three bytes a byte at most into UTF-8 (a lone bad byte becomes U+FFFD);
  // only the part written is ever touched.
  if (to == CodePage::Utf8) text.reserve(bytes.size() * 3);
  while (!bytes.empty()) {
    const std::size_t length = PieceLength(bytes);
    text += FromUtf16(ToUtf16(bytes.substr(0, length), from), to);
    bytes.remove_prefix(length);
  }
  return text;
}
