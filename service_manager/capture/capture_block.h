// The toolbar's capture block: its text and its fields. Pure functions over
// bytes, so that they can be fed anything.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The block's text: its bytes up to the first NUL, or all `size` bytes when
// there is none. Nothing past `size` is read.
std::string BlockText(const char* bytes, std::size_t size);

// Cuts the first field off `remaining`: the text before its first CR LF,
// leaving what follows that CR LF. Spaces are never trimmed.
// Without a CR LF the field is empty and `remaining` is left whole, so a block
// with too few separators loses nothing: its text ends up in the last field.
std::string SplitField(std::string_view& remaining);

// The fields of a page block (messages WM_PAGE_AUTOSAVE and WM_PAGE_OPEN).
struct PageBlock {
  std::string mode;
  std::string url;
  std::string title;
  std::string rest;  // everything after the third CR LF, CR LF inside included
};

PageBlock SplitPageBlock(std::string_view text);

// The cookie field of a WM_PAGE_OPEN block: `rest` up to its first CR LF, or
// all of it when there is none.
std::string CookieField(std::string_view rest);
