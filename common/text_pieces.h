// Cutting narrow text into pieces that convert on their own exactly as they
// would within the whole text.
#pragma once

#include <cstddef>
#include <string_view>

// Where a piece of at most `limit` bytes at the start of `bytes` ends so that
// no character is cut: right after its last byte below 0x30. Such a byte is a
// character of its own in every code page used here (no lead, second or
// later byte of GBK, GB18030, UTF-8 or the other double-byte code pages is
// below 0x30), so each side converts exactly as within the whole text, and
// a converted piece ends with that byte. A piece without one runs to the
// next such byte, or to the end.
std::size_t TextPieceLength(std::string_view bytes, std::size_t limit);
