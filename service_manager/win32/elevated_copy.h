// Elevated copy port on Windows: ShellExecuteExA with the "runas" verb on the
// program's own file; the system asks the user (UAC) before the copy runs.
#pragma once

#include <windows.h>

#include "dialog.h"
#include "elevated_copy_port.h"

class Win32ElevatedCopy final : public ElevatedCopyPort {
 public:
  // `owner` is the window the prompt belongs to (null: none). It is kept as
  // a handle, not as the window object: a copy still waited for when the
  // window goes must not reach into freed memory.
  explicit Win32ElevatedCopy(HWND owner) : owner(owner) {}
  // The same with the window's handle read at each run, for a user of the
  // copy that the window outlives.
  explicit Win32ElevatedCopy(const Dialog& window) : window(&window) {}
  std::optional<unsigned long> RunElevatedCopy(const std::string& parameters) override;

 private:
  HWND owner = nullptr;
  const Dialog* window = nullptr;
};

// True when the process runs with its full administrator rights (elevated);
// false for a user's filtered rights, and when it cannot be told.
bool ProcessIsElevated();
