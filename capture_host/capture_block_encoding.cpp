// Encoding a request's block: UTF-8 to GB18030 through the code-page port,
// piece by piece, straight onto the end of the block.
#include "capture_block_encoding.h"

#include <algorithm>

#include "code_pages.h"
#include "toolbar_messages.h"
#include "utf8_text.h"

namespace {

// A piece of UTF-8 converted at a time: its UTF-16 copy stays small.
constexpr std::size_t kPieceBytes = 256 * 1024;

// At most the bytes `utf8` takes in GB18030: one for ASCII, four for any
// other character (a two-byte UTF-8 character may take four).
std::size_t Gb18030Bound(std::string_view utf8) {
  std::size_t bound = utf8.size();
  for (const char byte : utf8) {
    const auto lead = static_cast<unsigned char>(byte);
    if (lead >= 0xC0) bound += lead < 0xE0 ? 2 : lead < 0xF0 ? 1 : 0;
  }
  return bound;
}

// True when the port wrote a character of `piece` as the default character
// "?", which no multi-byte GB18030 character contains: `encoded` then holds
// more "?" than the piece. Only text that holds any is counted.
bool CharactersLost(std::string_view piece, std::string_view encoded) {
  if (encoded.find('?') == std::string_view::npos) return false;
  return std::count(encoded.begin(), encoded.end(), '?') != std::count(piece.begin(), piece.end(), '?');
}

// Appends `utf8` (well-formed) in GB18030, piece by piece straight onto the
// end of the block.
HostError AppendGb18030(std::string_view utf8, std::string& block, std::size_t maxSectionBytes) {
  while (!utf8.empty()) {
    const std::string_view piece = utf8.substr(0, CharacterBoundary(utf8, kPieceBytes));
    const std::size_t start = block.size();
    AppendConvertedText(piece, CodePage::Utf8, CodePage::Gb18030, block);
    const std::string_view encoded = std::string_view(block).substr(start);
    if (encoded.empty() || CharactersLost(piece, encoded)) return HostError::CharactersLost;
    if (block.size() + 1 > maxSectionBytes) return HostError::PageTooLarge;
    utf8.remove_prefix(piece.size());
  }
  return HostError::None;
}

// Appends `utf8` without its NULs.
HostError AppendWithoutNuls(std::string_view utf8, std::string& block, std::size_t maxSectionBytes) {
  for (;;) {
    const std::size_t nul = utf8.find('\0');
    const HostError error = AppendGb18030(utf8.substr(0, nul), block, maxSectionBytes);
    if (error != HostError::None || nul == std::string_view::npos) return error;
    utf8.remove_prefix(nul + 1);
  }
}

}  // namespace

unsigned ChannelMessageNumber(RequestMessage message) {
  switch (message) {
    case RequestMessage::Autosave:
      return static_cast<unsigned>(ToolbarMessage::PageAutosave);
    case RequestMessage::Open:
      return static_cast<unsigned>(ToolbarMessage::PageOpen);
    case RequestMessage::Add:
      return static_cast<unsigned>(ToolbarMessage::OpenAddRecord);
    case RequestMessage::Refresh:
      return static_cast<unsigned>(ToolbarMessage::SessionRefresh);
    case RequestMessage::Clear:
      return static_cast<unsigned>(ToolbarMessage::SessionClear);
    case RequestMessage::Hello:
      break;
  }
  return 0;
}

HostFailure BuildCaptureBlock(const HostRequest& request, std::string& block, std::size_t maxSectionBytes) {
  block.clear();
  std::string lines;      // the fields before the last one, each with its CR LF
  std::string_view last;  // the last field, the only one that may be large
  switch (request.message) {
    case RequestMessage::Autosave:
    case RequestMessage::Open:
      lines.append(request.mode).append("\r\n").append(request.url).append("\r\n");
      lines.append(request.title).append("\r\n");
      last = request.message == RequestMessage::Autosave ? request.content : request.cookies;
      break;
    case RequestMessage::Add:
    case RequestMessage::Refresh:
      last = request.cookies;
      break;
    case RequestMessage::Clear:
    case RequestMessage::Hello:
      return {};
  }
  // The piece that passes the limit is written before the block is refused:
  // room for it, so the block is never moved.
  block.reserve(std::min(Gb18030Bound(lines) + Gb18030Bound(last), maxSectionBytes + 4 * kPieceBytes));
  HostError error = AppendGb18030(lines, block, maxSectionBytes);
  if (error == HostError::None) error = AppendWithoutNuls(last, block, maxSectionBytes);
  return HostFailure{error, {}, 0};
}
