// Elevated copy port on Windows: ShellExecuteExA with the "runas" verb on the
// program's own file; the system asks the user (UAC) before the copy runs.
#pragma once

#include <windows.h>

#include "dialog.h"
#include "elevated_copy_port.h"

class Win32ElevatedCopy final : public ElevatedCopyPort {
 public:
  // `owner` is the window the prompt belongs to.
  explicit Win32ElevatedCopy(Dialog& owner) : owner(owner) {}
  std::optional<unsigned long> RunElevatedCopy(const std::string& parameters) override;

 private:
  Dialog& owner;
};

// True when the process runs with its full administrator rights (elevated);
// false for a user's filtered rights, and when it cannot be told.
bool ProcessIsElevated();
