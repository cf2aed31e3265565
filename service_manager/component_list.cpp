// Splitting the installed-components text into list items.
#include "component_list.h"

// Cuts the text at each CR LF: "a\r\nb\r\n" gives "a" and "b", because after the final pair
// `start` equals the size and the loop ends.
std::vector<std::string> SplitComponentList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lineEnd = text.find("\r\n", start);
    if (lineEnd == std::string::npos) {
      items.push_back(text.substr(start));
      break;
    }
    items.push_back(text.substr(start, lineEnd - start));
    start = lineEnd + 2;
  }
  return items;
}
