// UTF-8 bytes in a narrow string: narrow literals are compiled to GB18030,
// so UTF-8 test data is written as u8 literals and passed through this.
#pragma once

#include <string>
#include <string_view>

inline std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }
