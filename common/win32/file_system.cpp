// File-system port on Windows.
#include "../file_system.h"

#include <io.h>
#include <windows.h>

#include "scoped_handle.h"

namespace {

// The folder part of a path with either separator. The separator stays, so
// that a file in the root of drive C gets the root and not drive C's current
// folder; "." for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  return path.substr(0, separator + 1);
}

class Win32FileSave : public FileSavePort {
 public:
  std::FILE* CreateFileBeside(const std::string& target, std::string& temporaryPath) override {
    // GetTempFileNameA creates the file under a name of its own choosing
    // ("velXXXX.tmp"), so the path stays short and no two savers share it.
    char name[MAX_PATH];
    if (GetTempFileNameA(FolderOf(target).c_str(), "vel", 0, name) == 0) return nullptr;
    std::FILE* file = std::fopen(name, "wb");
    if (!file) {
      DeleteFileA(name);
      return nullptr;
    }
    temporaryPath = name;
    return file;
  }

  bool FlushToDisk(std::FILE* file) override {
    if (std::fflush(file) != 0) return false;
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
  }

  bool ReplaceFileWith(const std::string& source, const std::string& target) override {
    return MoveFileExA(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  }

  // ReplaceFileA gives the new file the old one's access list, attributes
  // and streams, so an explicit right or the hidden attribute on a settings
  // file survives the save; a move would leave the folder's inherited rights.
  // The backup name matters when it stops half-way: with one, 1177 leaves the
  // old file under that name and 1176 moves nothing; without one, the old
  // file would be gone (1176) or under a name nobody knows (1177).
  ReplaceResult ReplaceKeepingBackup(const std::string& source, const std::string& target,
                                     const std::string& backup) override {
    if (ReplaceFileA(target.c_str(), source.c_str(), backup.c_str(), 0, nullptr, nullptr)) {
      FlushNewName(target);
      return ReplaceResult::Replaced;
    }
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
        return ReplaceResult::TargetMissing;
      case ERROR_INVALID_FUNCTION:  // file systems without the call
      case ERROR_NOT_SUPPORTED:
      case ERROR_INVALID_PARAMETER:
        return ReplaceResult::Unsupported;
      case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        return ReplaceResult::SourceNotRenamed;
      case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        return ReplaceResult::SourceNotMoved;
      default:
        // Held open, denied, or the old file could not be set aside
        // (ERROR_UNABLE_TO_REMOVE_REPLACED): every file keeps its name.
        return ReplaceResult::Unchanged;
    }
  }

  bool RemoveFile(const std::string& path) override { return DeleteFileA(path.c_str()) != 0; }

 private:
  // ReplaceFileA has no write-through: flushing the file through a handle
  // of its own commits its metadata, the new name included, on NTFS. When
  // that handle cannot be had the replace stands all the same.
  static void FlushNewName(const std::string& path) {
    ScopedKernelHandle file(CreateFileA(path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsValid()) FlushFileBuffers(file.Get());
  }
};

}  // namespace

bool FileStatusExists(const std::string& path) {
  if (path.size() >= kMaxPath) return false;
  char full[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  return GetFileAttributesA(full) != INVALID_FILE_ATTRIBUTES;
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

FileSavePort& PlatformFileSave() {
  static Win32FileSave fileSave;
  return fileSave;
}

bool FileSize(std::FILE* file, std::uint64_t& size) {
  LARGE_INTEGER length;
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &length) || length.QuadPart < 0) return false;
  size = static_cast<std::uint64_t>(length.QuadPart);
  return true;
}

bool SeekFile(std::FILE* file, std::uint64_t offset) {
  return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}
