// Catalina-like log text for the tests: stamped lines that repeat with small
// changes, so that deflate finds matches across block boundaries.
#pragma once

#include <cstdio>
#include <string>

inline std::string CatalinaText(std::size_t size, unsigned seed = 1) {
  std::string text;
  unsigned state = seed;
  char line[256];
  for (int n = 0; text.size() < size; ++n) {
    state = state * 1103515245u + 12345u;
    std::snprintf(line, sizeof line,
                  "2026-12-16 %02d:%02d:%02d org.apache.catalina.core.StandardWrapperValve invoke\r\n"
                  "信息: GET /vellumo/html/form/record%u.jsp %d %u ms\r\n",
                  (n / 3600) % 24, (n / 60) % 60, n % 60, state % 5000, 200 + (state >> 8) % 3 * 100,
                  (state >> 12) % 900);
    text += line;
  }
  text.resize(size);
  return text;
}
