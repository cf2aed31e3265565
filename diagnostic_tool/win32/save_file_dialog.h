// The system's save-file dialog for the log archive.
#pragma once

#include <windows.h>

#include <string>

#include "archive_path_choice.h"

// GetSaveFileNameA with the filter "备份数据 (*.ykr)", no initial name, "ykr"
// as the default extension and a question before an existing file is
// replaced. The chosen path, or empty text when the user cancels.
std::string ChooseArchivePath(HWND owner);

// The log page's questions: the save dialog and a yes/no message box, both
// owned by `owner`, the box with the program's name as its caption.
class Win32ArchiveChoice final : public ArchiveChoicePort {
 public:
  explicit Win32ArchiveChoice(HWND owner) : owner(owner) {}
  std::string ChooseSavePath() override { return ChooseArchivePath(owner); }
  bool AskYesNo(const std::string& text) override;

 private:
  HWND owner;
};
