// File-system port of the log extraction: the log search, the backup copy,
// reading a log and creating the archive. Paths are the product's (backslash
// separators, ANSI bytes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zip_writer.h"

// The archive file being written; a file not closed is closed unflushed when
// the object goes.
class ArchiveFile : public ZipSink {
 public:
  // Flushes the file to the disk and closes it; false when that fails (a
  // full disk).
  virtual bool Close() = 0;
};

class LogFiles {
 public:
  virtual ~LogFiles() = default;
  // Names (without folder) of the files that match `pattern` (a folder and a
  // wildcard name such as "*.log"), in the order the system gives them.
  virtual std::vector<std::string> FindFiles(const std::string& pattern) = 0;
  // Copies `source` to `target`, replacing an existing file; false when no
  // complete copy was made.
  virtual bool CopyReplacing(const std::string& source, const std::string& target) = 0;
  // Opens a file for reading, others may go on writing it; null on failure.
  virtual std::unique_ptr<ZipSource> OpenForReading(const std::string& path) = 0;
  // Creates a new file for writing; null on failure, also when a file of that
  // name exists (it is left as it is).
  virtual std::unique_ptr<ArchiveFile> CreateArchive(const std::string& path) = 0;
  // Renames `from` to `to`, replacing a file of that name in one step; false
  // when it fails, with both files as they were.
  virtual bool MoveReplacing(const std::string& from, const std::string& to) = 0;
  virtual void Remove(const std::string& path) = 0;
};

// The platform's own file system.
std::unique_ptr<LogFiles> SystemLogFiles();
