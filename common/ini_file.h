// CIniFile: in-memory store of a sectioned text file of name=value lines.
// The program's own vocabulary calls a section a key and an entry a value.
#pragma once

#include <string>
#include <vector>

#include "file_system.h"

class CIniFile {
 public:
  struct key {
    std::vector<std::string> valueNames;
    std::vector<std::string> valueTexts;
  };

  // Lines longer than this (before their line end) end a load.
  static constexpr std::size_t kMaxLineLength = 2047;

  CIniFile() = default;
  explicit CIniFile(std::string path) : filePath(std::move(path)) {}
  virtual ~CIniFile() = default;

  void SetFilePath(const std::string& path) { filePath = path; }

  // Merges the file's sections and entries into the store. False when the file
  // is missing (lastError untouched) or cannot be opened or read
  // ("Unable to open ini file."). An over-long line ends the load with true;
  // StoppedAtLongLine() then tells that the rest of the file was not read.
  bool Load();
  bool StoppedAtLongLine() const { return stoppedAtLongLine; }

  // Writes the whole store to filePath, CR LF line ends. The file is written
  // under a unique temporary name in the same folder, put on the disk and
  // then put in place in one step (an existing file keeps its access list,
  // attributes and streams): after a failure, a crash or a power cut
  // the file is the old one or the new one, and a failed save leaves no
  // temporary file behind, unless the file itself went during a replace that
  // stopped half-way and the temporary file is the one copy left (see
  // ReplaceExistingFile). False on failure, also when a name or value could
  // not be read back from the file (a line break, an "=" in a name, a line
  // longer than kMaxLineLength, a section name starting with "[" or ending
  // with "]"): nothing is written then.
  bool Save() const;
  bool Save(FileSavePort& fileSystem) const;

  // The value, or empty text with lastError set.
  std::string Lookup(const std::string& section, const std::string& name);

  // Stores a value; with `create`, creates the section and entry as needed.
  bool Assign(const std::string& section, const std::string& name, const std::string& value,
              bool create);

  int IndexOfKey(const std::string& section) const;
  int IndexOfValue(int keyIndex, const std::string& name) const;

  // Reads filePath as a UTF-8 comma-separated list and returns display text:
  // the second field, five spaces, the rest, CR LF, per line.
  std::string LoadServiceList();

  const std::string& LastError() const { return lastError; }
  const std::vector<std::string>& KeyNames() const { return keyNames; }
  const std::vector<key>& KeyList() const { return keyList; }

 private:
  std::string filePath;
  std::vector<key> keyList;
  std::vector<std::string> keyNames;
  std::string lastError;
  bool stoppedAtLongLine = false;
};
