// Save-request port on Windows: the named section that the user's tool
// created, opened for reading only (OpenFileMappingA, FILE_MAP_READ).
#pragma once

#include "save_request_port.h"

class Win32SaveRequest final : public SaveRequestPort {
 public:
  std::optional<std::string> ReadSaveRequest(const std::string& name, std::size_t limit) override;
};

// The folder of this program's own executable file, in its long form (ANSI
// code page, no trailing "\"); empty when it cannot be read.
std::string OwnProgramFolder();
