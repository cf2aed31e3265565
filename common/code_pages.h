// Code-page port: conversions between narrow text and UTF-16, as
// MultiByteToWideChar/WideCharToMultiByte do them on Windows.
#pragma once

#include <string>
#include <string_view>

enum class CodePage : unsigned {
  Ansi = 0,         // the thread's ANSI code page (936 on the target systems)
  Gb18030 = 54936,
  Utf8 = 65001,
};

// Converts bytes of `from` into UTF-16. Invalid input follows the platform's
// default conversion (a replacement character), never an error.
std::u16string ToUtf16(std::string_view bytes, CodePage from);

// Converts UTF-16 into bytes of `to`; characters the code page cannot hold
// become the platform's default character.
std::string FromUtf16(std::u16string_view text, CodePage to);

// Converts bytes of `from` into bytes of `to`: the same bytes as FromUtf16 of
// ToUtf16 give, without the whole text ever being held in UTF-16 (a large
// page is converted piece by piece, or in one pass where the platform can).
std::string ConvertCodePage(std::string_view bytes, CodePage from, CodePage to);

// Appends to `output` what ConvertCodePage gives for `bytes`, converting into
// the room `output` already has: a large text converted piece by piece
// through one string touches no fresh memory for each piece.
void AppendConvertedText(std::string_view bytes, CodePage from, CodePage to, std::string& output);
