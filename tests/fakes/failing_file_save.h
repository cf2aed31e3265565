// The platform's file system with one chosen step of a save failing. It
// records the steps asked of it, in order, and the temporary files it made.
#pragma once

#include <string>
#include <vector>

#include "file_system.h"

// Each call is recorded before it can fail, so the failing step appears in the list too; steps not
// chosen act on real files.
class FailingFileSave : public FileSavePort {
 public:
  enum class Step { None, Create, Flush, Replace };

  explicit FailingFileSave(Step failing = Step::None) : failing(failing) {}

  std::FILE* CreateFileBeside(const std::string& target, std::string& temporaryPath) override {
    calls.push_back("create");
    // Returns before the platform is asked, so no file is made and temporaryPath keeps the
    // caller's value.
    if (failing == Step::Create) return nullptr;
    std::FILE* file = PlatformFileSave().CreateFileBeside(target, temporaryPath);
    if (file) temporaries.push_back(temporaryPath);
    return file;
  }
  bool FlushToDisk(std::FILE* file) override {
    calls.push_back("flush");
    return failing != Step::Flush && PlatformFileSave().FlushToDisk(file);
  }
  bool ReplaceFileWith(const std::string& source, const std::string& target) override {
    calls.push_back("replace");
    return failing != Step::Replace && PlatformFileSave().ReplaceFileWith(source, target);
  }
  ReplaceResult ReplaceKeepingBackup(const std::string& source, const std::string& target,
                                     const std::string& backup) override {
    calls.push_back("replace existing");
    // Step::Replace fails both ways of replacing; this one answers Unchanged with all three paths
    // untouched.
    if (failing == Step::Replace) return ReplaceResult::Unchanged;
    return PlatformFileSave().ReplaceKeepingBackup(source, target, backup);
  }
  // No Step makes removal fail, so a caller's cleanup after a failed step really reaches the disk.
  bool RemoveFile(const std::string& path) override {
    calls.push_back("remove");
    return PlatformFileSave().RemoveFile(path);
  }

  std::vector<std::string> calls;
  // Paths stay listed after a remove or replace, so a test can check whether one was left behind.
  std::vector<std::string> temporaries;

 private:
  Step failing;
};
