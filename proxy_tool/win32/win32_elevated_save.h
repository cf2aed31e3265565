// Elevated-save port on Windows. The request travels in a named section
// (CreateFileMappingA on the paging file): it never reaches a disk or the
// command line, which every process of the session can read; its name is
// random, so no one can create it first or guess it, and its access list
// lets only this user and the administrators read it. The copy is this
// program started with ShellExecuteExA's "runas" verb (the UAC prompt).
#pragma once

#include <windows.h>

#include <string>

#include "elevated_save_port.h"
#include "scoped_handle.h"

// A request put into a fresh section under a random name ("Local\...", see
// SaveRequestName), readable by this user and the administrators only; it
// goes with the object. Invalid when it could not be made, also when a
// section of that name existed already.
class SaveRequestSection {
 public:
  explicit SaveRequestSection(const std::string& request);
  bool IsValid() const { return section.IsValid(); }
  const std::string& Name() const { return name; }

 private:
  ScopedKernelHandle section;
  std::string name;
};

class Win32ElevatedSave final : public ElevatedSavePort {
 public:
  // `owner` is the window the prompt belongs to (may be null).
  explicit Win32ElevatedSave(HWND owner = nullptr) : owner(owner) {}
  void SetOwner(HWND window) { owner = window; }

  bool SaveNeedsElevation(const std::string& path) override;
  std::optional<unsigned long> RunElevatedSave(const std::string& request) override;

 private:
  HWND owner;
};
