// The page spool's folder on Windows: "VellumoAppStore\PageSpool" under the
// user's local application data, which roams nowhere and is the user's own.
#pragma once

#include "page_spool.h"

class Win32SpoolFolder final : public SpoolFolderPort {
 public:
  std::string Folder() override;
  std::vector<std::string> FileNames(const std::string& folder) override;
};
