// Tests of the memory task: the elevated copy that registers and removes it,
// the box's change through that copy, and the watchdog's use of the task.
#include "memory_task.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_processes.h"
#include "fake_task_scheduler.h"

namespace {

using Arguments = std::vector<std::string>;

// The elevated copy: the parameters it was started with, and its scripted
// exit code (nothing: the user declined the prompt).
class FakeElevatedCopy : public ElevatedCopyPort {
 public:
  // The parameters arrive as one joined string, so the tests can compare the exact command line. A
  // scripted answer without a value stands for a declined prompt, which is different from a copy
  // that ran and reported a failure.
  std::optional<unsigned long> RunElevatedCopy(const std::string& parameters) override {
    runs.push_back(parameters);
    return exitCode;
  }
  std::optional<unsigned long> exitCode = kMemoryTaskDone;
  std::vector<std::string> runs;
};

// The path holds blanks and Chinese characters on purpose: the program and its folder have to
// reach the task unchanged, as UTF-16.
const MemoryTaskOwner kOwner{u"C:\\Program Files (x86)\\维测\\VellumoAppServiceSetup.exe",
                             u"S-1-5-21-1004336348-1177238915-682003330-1001"};

// Each UTF-16 unit is cut to a char, so the result is faithful for ASCII only. That is enough for
// the access list compared below; elsewhere the text just labels a failed check.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST(MemoryTaskCopy, RegistersTheTaskForItsOwnProgramAndTheSessionsUser) {
  FakeTaskScheduler tasks;
  EXPECT_EQ(RunMemoryTaskCommand({"--memory-task", "register"}, kOwner, tasks), kMemoryTaskDone);
  ASSERT_TRUE(tasks.registered);
  EXPECT_EQ(tasks.registered->name, u"Vellumo内存优化");
  EXPECT_EQ(tasks.registered->program, kOwner.program);
  EXPECT_EQ(tasks.registered->arguments, u"--trim-working-sets");
  EXPECT_EQ(tasks.registered->workingFolder, u"C:\\Program Files (x86)\\维测");
  // In this access list SYSTEM and the administrators get full access, while the session's user
  // gets read and execute. The user can thus start the task without elevation but cannot change
  // what it runs. The "P" keeps entries inherited from the parent folder out.
  EXPECT_EQ(Narrow(tasks.registered->accessControl),
            "D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FRFX;;;S-1-5-21-1004336348-1177238915-682003330-1001)");
}

TEST(MemoryTaskCopy, EndsWithTheSchedulersAnswer) {
  struct Case {
    const char* request;
    TaskAnswer answer;
    unsigned long exitCode;
  } cases[] = {
      {"register", TaskAnswer::Failed, kMemoryTaskFailed},
      {"remove", TaskAnswer::Done, kMemoryTaskDone},
      {"remove", TaskAnswer::Absent, kMemoryTaskDone},  // nothing to remove is what was asked
      {"remove", TaskAnswer::Failed, kMemoryTaskFailed},
  };
  for (const Case& c : cases) {
    FakeTaskScheduler tasks;
    // A task is registered beforehand in each case, but the exit code must follow the scripted
    // answer and not what the fake holds.
    tasks.registered = ScheduledTask{kMemoryTaskName, u"", u"", u"", u""};
    tasks.registerAnswer = tasks.removeAnswer = c.answer;
    EXPECT_EQ(RunMemoryTaskCommand({"--memory-task", c.request}, kOwner, tasks), c.exitCode) << c.request;
    // Exactly one scheduler call is expected, named like the request, so a failed answer leads
    // neither to a retry nor to a clean-up call.
    EXPECT_EQ(tasks.calls, std::vector<std::string>{c.request});
  }
}

TEST(MemoryTaskCopy, RegistersNothingWhenItCannotTellItsProgramOrUser) {
  const MemoryTaskOwner owners[] = {
      {u"", kOwner.userSid},
      {u"VellumoAppServiceSetup.exe", kOwner.userSid},  // no folder
      {kOwner.program, u""},
      {kOwner.program, u"S-1-5-21-1)(A;;FA;;;WD"},  // would add an entry for everyone
  };
  // Each owner has one unusable part. The check has to come before the scheduler is touched,
  // because program, folder and access list are all built from these two texts. The call list must
  // stay empty, not merely lack a registered task.
  for (const MemoryTaskOwner& owner : owners) {
    FakeTaskScheduler tasks;
    EXPECT_EQ(RunMemoryTaskCommand({"--memory-task", "register"}, owner, tasks), kMemoryTaskFailed)
        << Narrow(owner.program) << " " << Narrow(owner.userSid);
    EXPECT_TRUE(tasks.calls.empty());
  }
}

// Anyone can start the program with any command line, and the copy runs with
// administrator rights: only the two requests get through.
TEST(MemoryTaskCopy, AnyOtherCommandLineIsRefusedWithoutTouchingTheScheduler) {
  const Arguments forged[] = {
      {"--memory-task"},
      {"--memory-task", "Register"},
      {"--memory-task", "register", "C:\\Temp\\evil.exe"},
      {"--memory-task", "remove", "extra"},
      {"--memory-task", "run"},
      {"--memory-task", ""},
      {"--memory-task", "register "},
      {"register"},
      {"--trim-working-sets"},
      {},
  };
  // One scheduler serves all the forged command lines, so the single check after the loop covers
  // them together. The match is exact: a capital letter, a trailing blank or an extra argument is
  // enough for refusal.
  FakeTaskScheduler tasks;
  for (const Arguments& arguments : forged)
    EXPECT_EQ(RunMemoryTaskCommand(arguments, kOwner, tasks), kMemoryTaskCommandRefused)
        << ::testing::PrintToString(arguments);
  EXPECT_TRUE(tasks.calls.empty());
  // Recognition looks at the first argument alone, unlike the strict check above. A malformed
  // request therefore still counts as a memory task command and can be refused as one, instead of
  // being taken for some other start of the program.
  EXPECT_TRUE(IsMemoryTaskCommand({"--memory-task", "anything"}));
  EXPECT_FALSE(IsMemoryTaskCommand({"loadgui", "--memory-task"}));
}

// After "S-1-" come the authority and one to 15 sub-authorities. The third case has 21 followed by
// 1 to 14, which makes exactly 15; one more is refused. The eleven-digit number is larger than a
// 32-bit sub-authority can be. Blanks, empty parts and a lower-case "s" fail too, so nothing can
// be appended to the access list through the SID.
TEST(UserSid, OnlyDigitsAndDashesInTheShapeOfASid) {
  struct Case {
    std::u16string sid;
    bool wellFormed;
  } cases[] = {
      {u"S-1-5-18", true},
      {u"S-1-5-21-1004336348-1177238915-682003330-1001", true},
      {u"S-1-5-21-1-2-3-4-5-6-7-8-9-10-11-12-13-14", true},  // 15 sub-authorities
      {u"S-1-5-21-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15", false},
      {u"S-1-", false},
      {u"S-1-5-", false},
      {u"S-1-5--18", false},
      {u"s-1-5-18", false},
      {u"S-2-5-18", false},
      {u"S-1-5-18 ", false},
      {u"S-1-5-12345678901", false},
      {u"S-1-5-18)(A;;FA;;;WD)", false},
      {u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWellFormedSid(c.sid), c.wellFormed) << Narrow(c.sid);
}

// The box's click as the user: what the copy is asked, and whether the
// option may change (false leaves the box and checkmem as they were).
TEST(MemoryBoxAsUser, TheTaskFollowsTheBoxThroughOneElevatedCopy) {
  // The option changes when the copy ends with kMemoryTaskDone, or when there is nothing to
  // remove. In that last case copyRuns is empty, so the user sees no prompt and copyExit is not
  // consulted. Ticking runs the copy even when a task exists, which registers it afresh.
  struct Case {
    const char* name;
    bool on;
    bool taskThere;
    std::optional<unsigned long> copyExit;
    std::vector<std::string> copyRuns;
    bool changes;
  } cases[] = {
      {"ticked", true, false, kMemoryTaskDone, {"--memory-task register"}, true},
      {"ticked again", true, true, kMemoryTaskDone, {"--memory-task register"}, true},
      {"ticked, prompt declined", true, false, std::nullopt, {"--memory-task register"}, false},
      {"ticked, scheduler refused", true, false, kMemoryTaskFailed, {"--memory-task register"}, false},
      {"unticked", false, true, kMemoryTaskDone, {"--memory-task remove"}, true},
      {"unticked, prompt declined", false, true, std::nullopt, {"--memory-task remove"}, false},
      {"unticked, copy refused", false, true, kMemoryTaskCommandRefused, {"--memory-task remove"}, false},
      {"unticked without a task", false, false, kMemoryTaskDone, {}, true},
  };
  for (const Case& c : cases) {
    FakeTaskScheduler tasks;
    if (c.taskThere) tasks.registered = ScheduledTask{kMemoryTaskName, u"", u"", u"", u""};
    FakeElevatedCopy copy;
    // The scripted exit code replaces the fake's default of success, including with no value for
    // the declined prompt.
    copy.exitCode = c.copyExit;
    EXPECT_EQ(SwitchMemoryTask(c.on, tasks, copy), c.changes) << c.name;
    EXPECT_EQ(copy.runs, c.copyRuns) << c.name;
  }
}

// An idle server: the watchdog's processes, the server's two beside another.
class IdleServer : public ::testing::Test {
 protected:
  // Ids 8 and 16 are the ones listed in kBoth, and 12 is the bystander that must stay untouched.
  // None of them has a module name, so a match has to come from the image name.
  void SetUp() override {
    processes.processes[8] = {"C:\\Vellumo\\bin\\tomcat6.exe", std::nullopt};
    processes.processes[12] = {"C:\\Windows\\explorer.exe", std::nullopt};
    processes.processes[16] = {"C:\\Vellumo\\servicesetup.exe", std::nullopt};
  }
  FakeTaskScheduler tasks;
  FakeProcesses processes;
  const std::vector<std::uint32_t> kBoth{8, 16};
};

// The first argument, false, says that the program is not elevated. A successful run of the task
// must end the work here: going on to the process list would do it twice, with fewer rights.
TEST_F(IdleServer, AsTheUserTheRegisteredTaskTrimsAndTheProgramTouchesNoProcess) {
  tasks.registered = ScheduledTask{kMemoryTaskName, u"", u"", u"", u""};
  TrimServerProcesses(false, tasks, processes);
  EXPECT_EQ(tasks.calls, std::vector<std::string>{"run"});
  EXPECT_TRUE(processes.opened.empty());
}

TEST_F(IdleServer, AsTheUserWithoutAUsableTaskTheProgramTrimsWhatItsRightsReach) {
  // The run is attempted in both cases, so a missing task is learnt from the scheduler's answer
  // and not from a separate query beforehand. Either answer leads to the same fallback.
  const std::optional<TaskAnswer> runAnswers[] = {std::nullopt /* not registered */, TaskAnswer::Failed};
  for (const auto& answer : runAnswers) {
    FakeTaskScheduler noTask;
    if (answer) {
      noTask.registered = ScheduledTask{kMemoryTaskName, u"", u"", u"", u""};
      noTask.runAnswer = *answer;
    }
    // The fake records what is opened and trimmed, so each round walks its own copy; otherwise the
    // second round would also see the ids trimmed in the first.
    FakeProcesses walked = processes;
    TrimServerProcesses(false, noTask, walked);
    EXPECT_EQ(noTask.calls, std::vector<std::string>{"run"});
    EXPECT_EQ(walked.trimmed, kBoth);
  }
}

// A task is registered here, yet it must not be run: an elevated program already has the rights
// that the task would lend it.
TEST_F(IdleServer, ElevatedTheProgramTrimsItselfWithoutATask) {
  tasks.registered = ScheduledTask{kMemoryTaskName, u"", u"", u"", u""};
  TrimServerProcesses(true, tasks, processes);
  EXPECT_TRUE(tasks.calls.empty());
  EXPECT_EQ(processes.trimmed, kBoth);
}

}  // namespace
