// Where the log archive goes: the save dialog's choice after the ".ykr" rule,
// and the question before a file the dialog did not ask about is replaced.
#pragma once

#include <string>

// The two questions the log page asks the user.
class ArchiveChoicePort {
 public:
  virtual ~ArchiveChoicePort() = default;

  // The save-file dialog, which itself asks before a chosen file that exists
  // is replaced. The chosen path, or empty text when the user cancelled.
  virtual std::string ChooseSavePath() = 0;

  // A message box with `text` and the buttons yes and no: true for yes.
  virtual bool AskYesNo(const std::string& text) = 0;
};

// The archive's path, or empty text when the user cancelled. The ".ykr"
// rule may give another name than the one the dialog asked about ("x.zip"
// becomes "x.zip.ykr"); when a file of that name exists, the user is asked
// (ReplaceQuestion) before it is replaced. "No" brings the dialog back, as
// "no" to the dialog's own question does: the user wanted an archive and
// only not that file replaced.
std::string ChooseArchiveTarget(ArchiveChoicePort& dialogs);

// The question before `path` is replaced, worded as the system's own save
// dialog words it: "<path> 已存在。" (already exists), "要替换它吗？" (replace
// it?). The whole path is named, since the name differs from the one typed.
std::string ReplaceQuestion(const std::string& path);
