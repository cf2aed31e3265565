// The save-file dialog of the log page.
#include "save_file_dialog.h"

#include <commdlg.h>

#include "application.h"

std::string ChooseArchivePath(HWND owner) {
  // The filter's pairs end with a zero each, the list with one more.
  static const char kFilter[] = "备份数据 (*.ykr)\0*.ykr\0";
  char path[MAX_PATH] = {};
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  // Without the question a silent overwrite would lose the user's earlier
  // archive; the default extension makes the name asked about the name that
  // the ".ykr" rule then leaves as it is, for a name typed without one.
  dialog.lpstrDefExt = "ykr";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT;
  if (!GetSaveFileNameA(&dialog)) return {};
  return path;
}

bool Win32ArchiveChoice::AskYesNo(const std::string& text) {
  // "No" is the default, as in the save dialog's own question: a replace
  // loses the earlier file, so Enter alone must not do it.
  return MessageBoxA(owner, text.c_str(), Application::ProgramName("OrvaneSetup").c_str(),
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
