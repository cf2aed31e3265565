// A saved file put in the place of an existing one, for every outcome of the
// platform's replace.
#include "file_replacement.h"

namespace {

// The replace stopped half-way: `source` still has its own name, and the old
// file is under the backup name or gone. The new file is put in place when
// it can be, else the old one is put back; with neither, both stay.
bool FinishHalfDoneReplace(FileSavePort& files, const std::string& source, const std::string& target,
                           const std::string& backup) {
  if (FileStatusExists(target)) {
    // Nothing was moved after all: the old file stands.
    files.RemoveFile(source);
    return false;
  }
  const bool oldFileKept = FileStatusExists(backup);
  if (files.ReplaceFileWith(source, target)) {
    if (oldFileKept) files.RemoveFile(backup);
    return true;
  }
  if (oldFileKept && files.ReplaceFileWith(backup, target)) {
    files.RemoveFile(source);
    return false;
  }
  // The new file may be all that is left of the settings: it stays.
  return false;
}

}  // namespace

std::string BackupNameFor(const std::string& source) {
  const std::string suffix = ".tmp";
  if (source.size() > suffix.size() && source.compare(source.size() - suffix.size(), suffix.size(), suffix) == 0)
    return source.substr(0, source.size() - suffix.size()) + ".bak";
  return source + ".bak";
}

bool ReplaceExistingFile(FileSavePort& files, const std::string& source, const std::string& target) {
  const std::string backup = BackupNameFor(source);
  switch (files.ReplaceKeepingBackup(source, target, backup)) {
    case FileSavePort::ReplaceResult::Replaced:
      // The old content, set aside by the replace: no longer needed. One
      // that cannot be removed is only a stray file beside the settings.
      if (FileStatusExists(backup)) files.RemoveFile(backup);
      return true;
    case FileSavePort::ReplaceResult::TargetMissing:
    case FileSavePort::ReplaceResult::Unsupported:
      if (files.ReplaceFileWith(source, target)) return true;
      // With the old file gone, the new one is the only copy left.
      if (FileStatusExists(target)) files.RemoveFile(source);
      return false;
    case FileSavePort::ReplaceResult::SourceNotRenamed:
    case FileSavePort::ReplaceResult::SourceNotMoved:
      return FinishHalfDoneReplace(files, source, target, backup);
    case FileSavePort::ReplaceResult::Unchanged:
      break;
  }
  // Held open, denied: the old file stands as it was, and a move would meet
  // the same obstacle.
  files.RemoveFile(source);
  return false;
}
