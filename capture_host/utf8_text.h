// Strict UTF-8 (RFC 3629): what the browsers send and what the host accepts.
#pragma once

#include <cstddef>
#include <string_view>

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut off at the end.
bool IsValidUtf8(std::string_view text);

// The largest length of at most `limit` bytes at which well-formed `text`
// can be cut without splitting a character (all of it when shorter).
std::size_t CharacterBoundary(std::string_view text, std::size_t limit);
