// A page captured by the browser toolbar: the fields of its page block, URL
// and title converted to UTF-8.
#pragma once

#include <string>

#include "code_pages.h"

struct CapturedPage {
  std::string mode;   // first field, unconverted ("0" or "1")
  std::string url;    // UTF-8
  std::string title;  // UTF-8
  // CR LF inside it kept; in the code page `contentCodePage` names. A page
  // from the toolbar keeps its GB18030 bytes: the record's body converts them
  // piece by piece, so a large page is never held whole twice. A page read
  // back from the spool is in UTF-8.
  std::string content;
  CodePage contentCodePage = CodePage::Utf8;
};

// Splits a page block as SplitPageBlock does (mode, URL, title, then
// everything after the third CR LF as the content) and converts URL and
// title from GB18030 to UTF-8; bytes that are not valid GB18030 become
// replacement characters. The content stays in GB18030, in the block's own
// storage. The block is consumed, so a large page is never copied whole.
CapturedPage ConvertCapturedPage(std::string pageText);

// The content in UTF-8, as Gb18030ToUtf8 converts it (up to its first zero
// byte) when it is still in GB18030.
std::string ContentInUtf8(const CapturedPage& page);
