// The page spool's folder in a temporary folder of the test, with real
// files; `missing` plays a user whose local application data cannot be had.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "page_spool.h"
#include "temp_folder.h"

class TempSpoolFolder : public SpoolFolderPort {
 public:
  std::string Folder() override { return missing ? std::string() : folder.Path(); }
  std::vector<std::string> FileNames(const std::string& path) override {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    return names;
  }
  std::vector<std::string> Files() { return FileNames(folder.Path()); }

  TempFolder folder;
  bool missing = false;
};
