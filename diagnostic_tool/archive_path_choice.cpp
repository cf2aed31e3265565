// The archive's path and the question before an unasked-for replace.
#include "archive_path_choice.h"

#include "archive_name.h"
#include "file_system.h"

std::string ReplaceQuestion(const std::string& path) { return path + " 已存在。\r\n要替换它吗？"; }

std::string ChooseArchiveTarget(ArchiveChoicePort& dialogs) {
  for (;;) {
    const std::string chosen = dialogs.ChooseSavePath();
    if (chosen.empty()) return {};
    const std::string target = WithArchiveExtension(chosen);
    // The dialog asked about `chosen` already.
    if (target == chosen || !FileStatusExists(target)) return target;
    if (dialogs.AskYesNo(ReplaceQuestion(target))) return target;
  }
}
