// File-system port of the log extraction: the log search, the backup copy,
// reading a log and creating the archive. Paths are the product's (backslash
// separators, ANSI bytes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "zip_writer.h"

// The archive file being written.
class ArchiveFile : public ZipSink {
 public:
  // Flushes and closes the file; false when that fails (a full disk).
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
  // Creates (or empties) a file for writing; null on failure.
  virtual std::unique_ptr<ArchiveFile> CreateArchive(const std::string& path) = 0;
  virtual void Remove(const std::string& path) = 0;
};

// The platform's own file system.
std::unique_ptr<LogFiles> SystemLogFiles();
