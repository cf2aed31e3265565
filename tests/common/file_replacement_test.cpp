// Tests of a save replacing an existing file, for every outcome of the
// platform's replace: the file is the old one or the new one, and the last
// copy of it is never removed.
#include "file_replacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ini_file.h"
#include "temp_folder.h"

namespace {

using Result = FileSavePort::ReplaceResult;

// Leaves the real files as the platform's replace leaves them for one
// outcome; the moves that follow can be made to fail.
class ScriptedReplace : public FileSavePort {
 public:
  // What happens to the files on disk, kept apart from the Result that is reported. The same
  // result can come with different effects: SourceNotRenamed is tried both with the old file still
  // in place and with it gone, and the save has to look at the disk to tell them apart.
  enum class Effect { None, Replace, RemoveTarget, TargetToBackup };

  ScriptedReplace(Result result, Effect effect) : result(result), effect(effect) {}

  // Creating, flushing and removing go to the real platform, so the temporary file truly lies in
  // the test's folder and can be counted afterwards.
  std::FILE* CreateFileBeside(const std::string& target, std::string& temporaryPath) override {
    return PlatformFileSave().CreateFileBeside(target, temporaryPath);
  }
  bool FlushToDisk(std::FILE* file) override { return PlatformFileSave().FlushToDisk(file); }
  ReplaceResult ReplaceKeepingBackup(const std::string& source, const std::string& target,
                                     const std::string& backup) override {
    // Remembered so that ReplaceFileWith can tell a move of the new file from a move of the
    // backup.
    temporary = source;
    switch (effect) {
      case Effect::None:
        break;
      case Effect::Replace:
        // The old file has to leave the target name first. Renaming the new one onto it straight
        // away would destroy the old contents instead of keeping them as the backup.
        std::filesystem::rename(target, backup);
        std::filesystem::rename(source, target);
        break;
      case Effect::RemoveTarget:
        std::filesystem::remove(target);
        break;
      case Effect::TargetToBackup:
        // Leaves nothing under the target name: the old contents are in the backup and the new
        // ones still in the temporary file, so one of the two has to be moved in.
        std::filesystem::rename(target, backup);
        break;
    }
    return result;
  }
  bool ReplaceFileWith(const std::string& source, const std::string& target) override {
    const bool ofTheNewFile = source == temporary;
    // A scripted failure returns before the disk is touched, so both files stay where they were,
    // as after a refused move.
    if (ofTheNewFile ? newFileMoveFails : oldFileMoveFails) return false;
    return PlatformFileSave().ReplaceFileWith(source, target);
  }
  bool RemoveFile(const std::string& path) override { return PlatformFileSave().RemoveFile(path); }

  bool newFileMoveFails = false;
  bool oldFileMoveFails = false;

 private:
  Result result;
  Effect effect;
  std::string temporary;
};

constexpr char kOld[] = "[s]\r\nk=old\r\n";
// Saving writes a blank line after the section, which the old text does not have.
constexpr char kNew[] = "[s]\r\nk=new\r\n\r\n";

TEST(FileReplacement, EveryOutcomeOfTheReplaceLeavesTheOldFileOrTheNewOneAndNeverLosesTheLastCopy) {
  using Effect = ScriptedReplace::Effect;
  struct Case {
    const char* name;
    Result result;
    Effect effect;
    bool newFileMoveFails;
    bool oldFileMoveFails;
    // What Save must return. It is true in just those cases where the file ends up with the new
    // contents.
    bool saved;
    const char* file;                 // what a.config holds afterwards, null: none
    // Given as contents because the temporary and backup names are made up at run time. An empty
    // list means that nothing may be left lying about.
    std::vector<std::string> others;  // what the other files of the folder hold
  };
  // The flags after the effect fail the move of the new file and of the old one, in that order.
  // When only the first fails after TargetToBackup, the backup is moved back and the temporary
  // file removed, so the old file stands alone. When both fail, nothing is under the target name
  // and both copies must remain. When the old file is gone and the new one cannot be moved, the
  // temporary file is the last copy and must be kept.
  const Case cases[] = {
      {"replaced, the old file as backup", Result::Replaced, Effect::Replace, false, false, true, kNew, {}},
      {"held open or denied", Result::Unchanged, Effect::None, false, false, false, kOld, {}},
      {"file gone meanwhile", Result::TargetMissing, Effect::RemoveTarget, false, false, true, kNew, {}},
      {"file gone meanwhile, no move", Result::TargetMissing, Effect::RemoveTarget, true, false, false, nullptr,
       {kNew}},
      {"no replace on this file system", Result::Unsupported, Effect::None, false, false, true, kNew, {}},
      {"no replace and no move", Result::Unsupported, Effect::None, true, false, false, kOld, {}},
      {"1176 with the backup name: nothing moved", Result::SourceNotRenamed, Effect::None, false, false, false,
       kOld, {}},
      {"1176, the old file gone", Result::SourceNotRenamed, Effect::RemoveTarget, false, false, true, kNew, {}},
      {"1176, the old file gone, no move", Result::SourceNotRenamed, Effect::RemoveTarget, true, false, false,
       nullptr, {kNew}},
      {"1177, the new file moved in", Result::SourceNotMoved, Effect::TargetToBackup, false, false, true, kNew,
       {}},
      {"1177, the old file put back", Result::SourceNotMoved, Effect::TargetToBackup, true, false, false, kOld,
       {}},
      {"1177, neither can move", Result::SourceNotMoved, Effect::TargetToBackup, true, true, false, nullptr,
       {kNew, kOld}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that files left by one are not counted in the next.
    TempFolder folder;
    CIniFile store(folder.Write("a.config", kOld));
    ASSERT_TRUE(store.Load());
    // The change is held in memory after the load, so the save can still write the new contents
    // when the script removes the target.
    store.Assign("s", "k", "new", true);
    ScriptedReplace files(c.result, c.effect);
    files.newFileMoveFails = c.newFileMoveFails;
    files.oldFileMoveFails = c.oldFileMoveFails;

    EXPECT_EQ(store.Save(files), c.saved);

    const std::string target = folder.File("a.config");
    if (c.file)
      EXPECT_EQ(folder.Read("a.config"), c.file);
    else
      EXPECT_FALSE(std::filesystem::exists(target));
    // Gathers whatever else is in the folder, which catches both a leftover that should have been
    // removed and a last copy that should have been kept.
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      if (entry.path() != target) others.push_back(folder.Read(entry.path().filename().string()));
    std::vector<std::string> expected = c.others;
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(others.begin(), others.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(others, expected);
  }
}

TEST(FileReplacement, TheBackupNameIsTheTemporaryNameWithItsOwnEnding) {
  // An existing ending is replaced, not added to; a name without one, as in the next check, simply
  // gets .bak appended. The folder stays the same, so the backup lies beside the file.
  EXPECT_EQ(BackupNameFor("C:\\app\\velA1B2.tmp"), "C:\\app\\velA1B2.bak");
  EXPECT_EQ(BackupNameFor("C:\\app\\vel"), "C:\\app\\vel.bak");
}

}  // namespace
