// Log files on Windows: FindFirstFileA, CopyFileA and file handles.
#include "../log_files.h"

#include <windows.h>

#include "scoped_handle.h"

namespace {

// Implements LogFiles over the ANSI Win32 file calls. Opened files become FileSource or
// FileArchive objects that own their kernel handle, and SystemLogFiles hands out the whole as the
// interface alone. Failures come back as an empty list, null, false or -1, without the error code.
// An archive goes through CreateArchive, Write and Close, and only then through MoveReplacing,
// because its handle shares nothing while open.
struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  static void Close(Handle h) { FindClose(h); }
};
using ScopedFind = ScopedHandle<FindHandleTraits>;

// Reads never ask for more than this at once (ReadFile counts in DWORDs).
constexpr std::size_t kMaxTransfer = 1 << 30;

// File times are UTC, DOS times local. A local 2024-03-05 14:30:10 gives date (44 << 9) | (3 << 5)
// | 5 = 22629 and time (14 << 11) | (30 << 5) | 5 = 29637. A time that cannot be converted becomes
// the default 1980-01-01.
DosDateTime LocalDosTime(const FILETIME& written) {
  FILETIME local;
  WORD date = 0, time = 0;
  if (!FileTimeToLocalFileTime(&written, &local) || !FileTimeToDosDateTime(&local, &date, &time))
    return {};
  return {date, time};
}

class FileSource final : public ZipSource {
 public:
  FileSource(ScopedKernelHandle file, std::uint64_t size, DosDateTime modified)
      : file(std::move(file)), size(size), modified(modified) {}
  std::uint64_t Size() const override { return size; }
  DosDateTime Modified() const override { return modified; }
  // Returns the bytes read, 0 at the end of the file and -1 on failure. It can give fewer than
  // asked, so callers loop.
  std::int64_t Read(char* buffer, std::size_t count) override {
    DWORD read = 0;
    const DWORD want = static_cast<DWORD>(count < kMaxTransfer ? count : kMaxTransfer);
    if (!ReadFile(file.Get(), buffer, want, &read, nullptr)) return -1;
    return read;
  }

 private:
  ScopedKernelHandle file;
  // The size at opening; a log that grows afterwards still reports this one.
  std::uint64_t size;
  DosDateTime modified;
};

class FileArchive final : public ArchiveFile {
 public:
  explicit FileArchive(ScopedKernelHandle file) : file(std::move(file)) {}
  // WriteFile counts in DWORDs, so 3 GiB go out as three chunks of 1 GiB. Zero bytes written
  // counts as failure, or the loop might never end.
  bool Write(const char* data, std::size_t size) override {
    while (size > 0) {
      DWORD written = 0;
      const DWORD chunk = static_cast<DWORD>(size < kMaxTransfer ? size : kMaxTransfer);
      if (!WriteFile(file.Get(), data, chunk, &written, nullptr) || written == 0) return false;
      data += written;
      size -= written;
    }
    return true;
  }
  bool Close() override {
    if (!file.IsValid()) return false;
    // On the disk before the archive takes its final name: a power cut
    // after the rename must not leave a name that holds no data.
    const bool flushed = FlushFileBuffers(file.Get()) != FALSE;
    // The handle is closed even when the flush failed, since CloseHandle stands first in the
    // condition.
    return CloseHandle(file.Release()) != FALSE && flushed;
  }

 private:
  ScopedKernelHandle file;
};

class Win32LogFiles final : public LogFiles {
 public:
  // Gives bare file names without their folder, in the order the file system returns them. No
  // match and a failed search look alike.
  std::vector<std::string> FindFiles(const std::string& pattern) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    ScopedFind find(FindFirstFileA(pattern.c_str(), &data));
    if (!find.IsValid()) return names;
    do {
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileA(find.Get(), &data));
    return names;
  }

  bool CopyReplacing(const std::string& source, const std::string& target) override {
    return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
  }

  std::unique_ptr<ZipSource> OpenForReading(const std::string& path) override {
    // The server may hold the log open for writing (and for renaming at midnight).
    ScopedKernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size;
    FILETIME written;
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size) ||
        !GetFileTime(file.Get(), nullptr, nullptr, &written))
      return nullptr;
    return std::make_unique<FileSource>(std::move(file), static_cast<std::uint64_t>(size.QuadPart),
                                        LocalDosTime(written));
  }

  // CREATE_NEW refuses an existing path, so no file is overwritten here.
  std::unique_ptr<ArchiveFile> CreateArchive(const std::string& path) override {
    ScopedKernelHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return nullptr;
    return std::make_unique<FileArchive>(std::move(file));
  }

  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so both paths must lie on one
  // volume.
  bool MoveReplacing(const std::string& from, const std::string& to) override {
    return MoveFileExA(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  }

  void Remove(const std::string& path) override { DeleteFileA(path.c_str()); }
};

}  // namespace

std::unique_ptr<LogFiles> SystemLogFiles() { return std::make_unique<Win32LogFiles>(); }
