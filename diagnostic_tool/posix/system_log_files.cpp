// Log files on Linux, for the native tests and benchmarks. The product's
// paths use backslashes; here they become slashes.
#include "../log_files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Implements the log file operations with stdio and POSIX calls, turning each incoming path into
// slashes just before use, so callers keep the product's form. An open stream has one owner, a
// ScopedFile, which moves into the source or archive object handed to the caller. Failures come
// back as null, false or an empty list.
std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

struct FileCloser {
  // The result of fclose is dropped here, so code that must know whether the last bytes were
  // written releases the stream and closes it itself.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using ScopedFile = std::unique_ptr<std::FILE, FileCloser>;

class FileSource final : public ZipSource {
 public:
  FileSource(ScopedFile file, std::uint64_t size, DosDateTime modified)
      : file(std::move(file)), size(size), modified(modified) {}
  // The size measured at opening. Read goes on to the end of the file, so a log still being
  // written can yield more bytes than this.
  std::uint64_t Size() const override { return size; }
  DosDateTime Modified() const override { return modified; }
  std::int64_t Read(char* buffer, std::size_t count) override {
    const std::size_t read = std::fread(buffer, 1, count, file.get());
    // Bytes obtained before an error are handed over first; the error flag stays set, so a later
    // call that gets nothing returns -1 and not the 0 of a normal end.
    if (read == 0 && std::ferror(file.get())) return -1;
    return static_cast<std::int64_t>(read);
  }

 private:
  ScopedFile file;
  std::uint64_t size;
  DosDateTime modified;
};

class FileArchive final : public ArchiveFile {
 public:
  explicit FileArchive(ScopedFile file) : file(std::move(file)) {}
  bool Write(const char* data, std::size_t size) override {
    return file && std::fwrite(data, 1, size, file.get()) == size;
  }
  bool Close() override {
    if (!file) return false;
    // fflush hands the stream's buffer to the system, and only then can fsync bring it to the
    // disk.
    const bool flushed = std::fflush(file.get()) == 0 && ::fsync(fileno(file.get())) == 0;
    // fclose stands first so that it runs even after a failed flush; release keeps the deleter
    // from closing the stream twice. A later Write or Close finds no file and returns false.
    return std::fclose(file.release()) == 0 && flushed;
  }

 private:
  ScopedFile file;
};

DosDateTime LocalDosTime(std::time_t time) {
  std::tm local{};
  if (!localtime_r(&time, &local)) return {};
  return ToDosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec);
}

bool CopyBytes(std::FILE* from, std::FILE* to) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), from);
    if (read > 0 && std::fwrite(buffer.data(), 1, read, to) != read) return false;
    // A short read means the end or an error, and ferror tells which. A file of exactly 2 MiB
    // takes a third round, which reads 0 bytes and writes nothing.
    if (read < buffer.size()) return !std::ferror(from);
  }
}

class PosixLogFiles final : public LogFiles {
 public:
  std::vector<std::string> FindFiles(const std::string& pattern) override {
    const std::string path = NativePath(pattern);
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string wildcard = path.substr(slash + 1);
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
      struct stat status;
      const std::string full = folder + "/" + entry->d_name;
      // Case is ignored, so "A.LOG" matches "*.log". stat follows links, so a link to a regular
      // file counts while a folder named like a log does not.
      if (fnmatch(wildcard.c_str(), entry->d_name, FNM_CASEFOLD) == 0 &&
          ::stat(full.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        names.push_back(entry->d_name);
    }
    closedir(dir);
    // The Windows file systems list names in order; so do the tests here.
    std::sort(names.begin(), names.end());
    return names;
  }

  bool CopyReplacing(const std::string& source, const std::string& target) override {
    ScopedFile from(std::fopen(NativePath(source).c_str(), "rb"));
    if (!from) return false;
    ScopedFile to(std::fopen(NativePath(target).c_str(), "wb"));
    if (!to) return false;
    // Buffered bytes may fail to reach a full disk until fclose, so the copy counts as made only
    // once that succeeds.
    const bool copied = CopyBytes(from.get(), to.get()) && std::fclose(to.release()) == 0;
    // A partial copy is removed so that it cannot pass for a whole log; the earlier copy was
    // already lost when "wb" emptied the target.
    if (!copied) std::remove(NativePath(target).c_str());
    return copied;
  }

  std::unique_ptr<ZipSource> OpenForReading(const std::string& path) override {
    ScopedFile file(std::fopen(NativePath(path).c_str(), "rb"));
    struct stat status;
    // fopen can open a folder for reading on Linux, hence the file type check. fstat asks the open
    // stream, so size and time belong to the very file that will be read.
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    return std::make_unique<FileSource>(std::move(file), static_cast<std::uint64_t>(status.st_size),
                                        LocalDosTime(status.st_mtime));
  }

  std::unique_ptr<ArchiveFile> CreateArchive(const std::string& path) override {
    // "x": an existing file is never opened.
    ScopedFile file(std::fopen(NativePath(path).c_str(), "wbx"));
    if (!file) return nullptr;
    return std::make_unique<FileArchive>(std::move(file));
  }

  bool MoveReplacing(const std::string& from, const std::string& to) override {
    return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
  }

  void Remove(const std::string& path) override { std::remove(NativePath(path).c_str()); }
};

}  // namespace

std::unique_ptr<LogFiles> SystemLogFiles() { return std::make_unique<PosixLogFiles>(); }
