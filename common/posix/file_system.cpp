// File-system port on Linux. The product's paths use backslashes; here they
// become slashes so that native tests can use real folders.
#include "../file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string FolderOf(const std::string& nativePath) {
  const std::size_t slash = nativePath.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return nativePath.substr(0, slash);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd(fd) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd; }
  int Release() { return std::exchange(fd, -1); }

 private:
  int fd;
};

class PosixFileSave : public FileSavePort {
 public:
  std::FILE* CreateFileBeside(const std::string& target, std::string& temporaryPath) override {
    const std::string nativeTarget = NativePath(target);
    std::string name = FolderOf(nativeTarget) + "/velXXXXXX.tmp";
    Descriptor fd(::mkstemps(name.data(), 4));
    if (fd.Get() < 0) return nullptr;
    // mkstemps makes the file private; the saved file keeps the old one's
    // permissions, or gets those of a file the user creates.
    struct stat old;
    ::fchmod(fd.Get(), ::stat(nativeTarget.c_str(), &old) == 0 ? old.st_mode & 07777 : 0644);
    std::FILE* file = ::fdopen(fd.Get(), "wb");
    if (!file) {
      ::unlink(name.c_str());
      return nullptr;
    }
    fd.Release();
    temporaryPath = name;
    return file;
  }

  bool FlushToDisk(std::FILE* file) override {
    return std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  }

  bool ReplaceFileWith(const std::string& source, const std::string& target) override {
    const std::string nativeTarget = NativePath(target);
    if (std::rename(NativePath(source).c_str(), nativeTarget.c_str()) != 0) return false;
    // The new name is on the disk only once its folder is.
    Descriptor folder(::open(FolderOf(nativeTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.Get() >= 0 && ::fsync(folder.Get()) == 0;
  }

  // The permission bits are the only part of a file kept here, and
  // CreateFileBeside already gave them to the new file; rename replaces in
  // one step, so no backup is made.
  ReplaceResult ReplaceKeepingBackup(const std::string& source, const std::string& target,
                                     const std::string&) override {
    return ReplaceFileWith(source, target) ? ReplaceResult::Replaced : ReplaceResult::Unchanged;
  }

  bool RemoveFile(const std::string& path) override {
    return std::remove(NativePath(path).c_str()) == 0;
  }
};

}  // namespace

bool FileStatusExists(const std::string& path) {
  if (path.empty() || path.size() >= kMaxPath) return false;
  struct stat status;
  return ::stat(NativePath(path).c_str(), &status) == 0;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(NativePath(path).c_str(), mode);
}

FileSavePort& PlatformFileSave() {
  static PosixFileSave fileSave;
  return fileSave;
}

bool FileSize(std::FILE* file, std::uint64_t& size) {
  struct stat status;
  if (::fstat(fileno(file), &status) != 0 || status.st_size < 0) return false;
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

bool SeekFile(std::FILE* file, std::uint64_t offset) {
  return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}
