// What the log extraction tells about each log it packed: the diagnostic
// report lists them, so support knows which copy of a log it is reading.
#pragma once

#include <cstdint>
#include <string>

#include "zip_records.h"

struct PackedLog {
  std::string name;          // file name without folder, as the entry is named
  std::uint64_t size = 0;    // bytes packed
  DosDateTime modified;      // the file's last write time
  bool fromBackup = false;   // read from its copy in "logsbak"; false: from the log itself
};
