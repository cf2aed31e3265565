// A page captured by the browser toolbar: the fields of its page block, the
// texts converted to UTF-8.
#pragma once

#include <string>

struct CapturedPage {
  std::string mode;     // first field, unconverted ("0" or "1")
  std::string url;      // UTF-8
  std::string title;    // UTF-8
  std::string content;  // UTF-8, CR LF inside it kept
};

// Splits a page block as SplitPageBlock does (mode, URL, title, then
// everything after the third CR LF as the content) and converts URL, title
// and content from GB18030 to UTF-8; bytes that are not valid GB18030 become
// replacement characters. The block is consumed: the content is converted in
// the block's own storage, so a large page is never copied whole.
CapturedPage ConvertCapturedPage(std::string pageText);
