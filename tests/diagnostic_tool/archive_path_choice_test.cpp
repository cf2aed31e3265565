// Tests of the archive's path: the ".ykr" rule after the save dialog, and
// the question before a file the dialog did not ask about is replaced.
#include "archive_path_choice.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

// The user's answers to the dialog (empty: cancel) and to the questions.
class ScriptedChoice : public ArchiveChoicePort {
 public:
  // Hands out the scripted paths in order; once they are used up, the empty result stands for
  // cancel, which ends the loop of a user who keeps saying no.
  std::string ChooseSavePath() override {
    events.push_back("dialog");
    if (paths.empty()) return {};
    const std::string path = paths.front();
    paths.pop_front();
    return path;
  }
  // Each expected question needs a scripted answer, because front() on an empty deque is
  // undefined.
  bool AskYesNo(const std::string& text) override {
    events.push_back("ask " + text);
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }

  std::deque<std::string> paths;
  std::deque<bool> answers;
  std::vector<std::string> events;
};

// The dialog asks about the name as typed, but the extension is added afterwards. For "x.zip" the
// target becomes "x.zip.ykr", an existing file the user was never asked about, so the code must
// ask itself. "old.ykr" is not changed by the rule, and a second question would be a repeat.
TEST(ArchivePathChoice, AFileTheDialogDidNotAskAboutIsReplacedOnlyWhenTheUserSaysYes) {
  TempFolder folder;
  const std::string zip = folder.File("x.zip");
  const std::string written = folder.Write("x.zip.ykr", "the user's earlier archive");
  const std::string existing = folder.Write("old.ykr", "asked about by the dialog");
  const std::string question = "ask " + written + " 已存在。\r\n要替换它吗？";
  struct Case {
    const char* name;
    std::deque<std::string> paths;
    std::deque<bool> answers;
    std::string target;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"yes replaces it", {zip}, {true}, written, {"dialog", question}},
      {"no brings the dialog back", {zip, folder.File("y")}, {false}, folder.File("y.ykr"),
       {"dialog", question, "dialog"}},
      {"no, then cancel", {zip}, {false}, "", {"dialog", question, "dialog"}},
      {"a new name is not asked about", {folder.File("new.zip")}, {}, folder.File("new.zip.ykr"), {"dialog"}},
      {"the name the dialog asked about", {existing}, {}, existing, {"dialog"}},
      {"cancel", {}, {}, "", {"dialog"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedChoice dialogs;
    dialogs.paths = c.paths;
    dialogs.answers = c.answers;
    EXPECT_EQ(ChooseArchiveTarget(dialogs), c.target);
    // Comparing the whole sequence also catches a superfluous question, or a dialog that does not
    // come back after a no.
    EXPECT_EQ(dialogs.events, c.events);
  }
}

}  // namespace
