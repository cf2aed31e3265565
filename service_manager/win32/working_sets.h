// Working-set trimming on Windows: every process whose first module has the
// wanted base name gives its memory back to the system.
#pragma once

#include "server_idle.h"

class Win32WorkingSets final : public WorkingSetPort {
 public:
  // Enables the debug privilege (failures on standard output), walks the
  // process list (each step on the debug output) and empties the working set
  // of each process of that name that can be opened.
  void TrimProcessWorkingSets(const std::string& name) override;
};
