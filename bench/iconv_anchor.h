// The benchmarks' anchor: one plain iconv pass over a whole text into a
// fresh buffer of `outputBytes`, as the command-line tool converts a file.
#pragma once

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstddef>
#include <string>

inline void ConvertOnceWithIconv(std::string& text, const char* to, const char* from, std::size_t outputBytes) {
  iconv_t handle = iconv_open(to, from);
  std::string out(outputBytes, '\0');
  char* in = text.data();
  std::size_t inLeft = text.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  iconv(handle, &in, &inLeft, &at, &outLeft);
  out.resize(out.size() - outLeft);
  iconv_close(handle);
  benchmark::DoNotOptimize(out.data());
}
