// File-system port: the few questions the configuration store asks of the
// platform beyond opening files, and the steps of its save.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Limit of a full path on the target systems, terminator included.
inline constexpr std::size_t kMaxPath = 260;

// True when `path` is shorter than kMaxPath, resolves to a full path and names
// something whose attributes can be read (a file or a folder).
bool FileStatusExists(const std::string& path);

// fopen with the product's path text (backslash separators, ANSI bytes).
std::FILE* OpenFile(const std::string& path, const char* mode);

// The steps of putting a whole new file in the place of an old one so that,
// whenever the program or the machine stops, the file is either the old one
// or the new one, never a mix and never a name without its data.
class FileSavePort {
 public:
  virtual ~FileSavePort() = default;

  // Creates a new empty file in the folder of `target` under a short name
  // that no other file there has (two programs saving the same file at once
  // get two names) and opens it for binary writing. Its path goes to
  // `temporaryPath`. Null on failure, with nothing created.
  virtual std::FILE* CreateFileBeside(const std::string& target, std::string& temporaryPath) = 0;

  // Puts everything written to `file` on the disk: the stream's buffer and
  // the system's cache.
  virtual bool FlushToDisk(std::FILE* file) = 0;

  // Replaces `target` by `source` (same folder) in one step and returns once
  // the new name is on the disk. False when the replace did not happen or is
  // not known to have reached the disk; `source` is then the caller's to remove.
  virtual bool ReplaceFileWith(const std::string& source, const std::string& target) = 0;

  // What a replace of an existing file did to the three names.
  enum class ReplaceResult {
    Replaced,          // `source` is `target` now; the old file may be left as `backup`
    Unchanged,         // every file keeps its name (held open, denied, ...)
    TargetMissing,     // `target` is not there (any more): nothing was done
    Unsupported,       // the file system cannot replace this way: nothing was done
    SourceNotRenamed,  // `source` kept its name; `target` may be gone
    SourceNotMoved,    // `source` kept its name; the old file is `backup` now
  };

  // Puts `source` in the place of the existing `target` so that the file
  // keeps what belongs to it rather than to its content (its access list,
  // attributes and other streams), which a new file would not carry; the old
  // file is renamed `backup` on the way (same folder). This is one call of
  // the platform, with all its outcomes: ReplaceExistingFile
  // (file_replacement.h) makes a save of them.
  virtual ReplaceResult ReplaceKeepingBackup(const std::string& source, const std::string& target,
                                             const std::string& backup) = 0;

  // Removes a file; false when it could not be removed.
  virtual bool RemoveFile(const std::string& path) = 0;
};

// The platform's own file system.
FileSavePort& PlatformFileSave();

// Size in bytes of a file opened for reading, and a seek to an absolute
// offset; both work beyond 2 GiB. False on failure.
bool FileSize(std::FILE* file, std::uint64_t& size);
bool SeekFile(std::FILE* file, std::uint64_t offset);
