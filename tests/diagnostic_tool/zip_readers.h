// Independent readers of the archives our ZIP writer makes: Python's zipfile
// and Info-ZIP's "unzip -t", run as programs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

struct ReadEntry {
  std::string name;
  std::uint64_t size = 0;
  std::uint64_t compressedSize = 0;
  std::string crc;  // 8 hex digits
  std::uint64_t offset = 0;
  int method = 0;
  std::string stamp;    // "YYYY-MM-DD hh:mm:ss"
  std::string content;  // empty for large entries only listed
};

struct PythonReading {
  bool ran = false;
  std::string testzip;  // "ok" or the first bad entry
  std::vector<ReadEntry> entries;
};

// Runs read_zip.py on `archive`; names must be free of blanks.
inline PythonReading ReadWithPython(const std::string& archive, bool listOnly = false) {
  TempFolder out;
  const std::string listing = out.File("listing.txt");
  const std::string command = "python3 '" + std::string(VELLUMO_READ_ZIP_PY) + "' '" + archive +
                              "' '" + out.Path() + "'" + (listOnly ? " --list" : "") + " >'" +
                              listing + "' 2>&1";
  PythonReading reading;
  reading.ran = std::system(command.c_str()) == 0;
  std::istringstream lines(out.Read("listing.txt"));
  std::string word;
  while (lines >> word) {
    if (word == "testzip") {
      lines >> reading.testzip;
    } else if (word == "entry") {
      ReadEntry entry;
      std::size_t index = 0;
      std::string day, time;
      lines >> index >> entry.name >> entry.size >> entry.compressedSize >> entry.crc >>
          entry.offset >> entry.method >> day >> time;
      entry.stamp = day + " " + time;
      entry.content = out.Read(std::to_string(index));
      reading.entries.push_back(entry);
    } else {
      std::getline(lines, word);  // Python's error text
      reading.ran = false;
    }
  }
  return reading;
}

// True when "unzip -tqq" finds every entry's CRC right.
inline bool UnzipTestsClean(const std::string& archive) {
  const std::string command = "unzip -tqq '" + archive + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}
