// Property checks inside fuzz targets: a failed check names the property and
// aborts, so libFuzzer keeps the input as a crash and stops.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "temp_folder.h"

[[noreturn]] inline void FuzzCheckFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))

// One scratch folder per fuzzing process, removed when it ends.
inline const TempFolder& ScratchFolder() {
  static const TempFolder folder;
  return folder;
}
