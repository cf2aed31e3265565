// File-system port on Linux. The product's paths use backslashes; here they
// become slashes so that native tests can use real folders.
#include "../file_system.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace {

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

}  // namespace

bool FileStatusExists(const std::string& path) {
  if (path.empty() || path.size() >= kMaxPath) return false;
  struct stat status;
  return ::stat(NativePath(path).c_str(), &status) == 0;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(NativePath(path).c_str(), mode);
}

bool ReplaceFileWith(const std::string& source, const std::string& target) {
  return std::rename(NativePath(source).c_str(), NativePath(target).c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return std::remove(NativePath(path).c_str()) == 0; }
