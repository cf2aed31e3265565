// The "ykr" rule of the archive's name.
#include "archive_name.h"

std::string WithArchiveExtension(const std::string& path) {
  if (path.size() >= 3 && path.compare(path.size() - 3, 3, "ykr") == 0) return path;
  return path + ".ykr";
}
