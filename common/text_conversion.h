// In-place conversions of narrow text between UTF-8 and GB18030, through UTF-16.
#pragma once

#include <string>

// Replaces UTF-8 bytes by the same characters in GB18030; the result ends at
// its first zero byte.
void Utf8ToGb18030(std::string& text);

// Replaces GB18030 bytes by the same characters in UTF-8; the result ends at
// its first zero byte.
void Gb18030ToUtf8(std::string& text);
