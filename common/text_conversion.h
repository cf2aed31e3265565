// In-place conversions of narrow text between UTF-8 and GB18030, through
// UTF-16, and cutting narrow text to a byte limit.
#pragma once

#include <cstddef>
#include <string>

// Replaces UTF-8 bytes by the same characters in GB18030; the result ends at
// its first zero byte.
void Utf8ToGb18030(std::string& text);

// Replaces GB18030 bytes by the same characters in UTF-8; the result ends at
// its first zero byte.
void Gb18030ToUtf8(std::string& text);

// The first characters of `text` that fit `limit` bytes in the thread's ANSI
// code page; a multi-byte character (also a four-byte one) is never split.
std::string TruncateToBytes(const std::string& text, std::size_t limit);
