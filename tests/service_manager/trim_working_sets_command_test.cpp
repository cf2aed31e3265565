// Tests of the memory task's program: its strict command line and the
// trimming of only its own installation's server processes.
#include "trim_working_sets_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_processes.h"

namespace {

using Arguments = std::vector<std::string>;

const std::string kOwnImage = "C:\\Program Files (x86)\\Vellumo\\VellumoAppServiceSetup.exe";

// The server of the installation beside processes of the same names elsewhere.
FakeProcesses ServerAndLookAlikes() {
  // The keys are process ids, which the tests expect back in trimmed and opened. Each value holds
  // the image path, then a module name; nullopt means that it cannot be had.
  FakeProcesses processes;
  processes.processes[4] = {"C:\\Program Files (x86)\\Vellumo2\\tomcat6.exe", std::nullopt};  // a sibling folder
  // Must be trimmed: it lies several folders below the installation, and its name differs from
  // tomcat6.exe only in case.
  processes.processes[8] = {"C:\\Program Files (x86)\\Vellumo\\apache-tomcat-7.0.32\\bin\\Tomcat6.exe", std::nullopt};
  processes.processes[12] = {"C:\\Users\\u\\Downloads\\servicesetup.exe", std::nullopt};
  // Must be trimmed although the whole path differs in case from kOwnImage.
  processes.processes[16] = {"c:\\program files (x86)\\vellumo\\servicesetup.exe", std::nullopt};
  processes.processes[20] = {std::nullopt, "tomcat6.exe"};  // no path to tell where it lies
  // Inside the folder, but not a server program's name: the folder alone is not enough.
  processes.processes[24] = {"C:\\Program Files (x86)\\Vellumo\\java.exe", std::nullopt};
  processes.processes[28] = {"\\\\server\\Vellumo\\tomcat6.exe", std::nullopt};
  return processes;
}

TEST(TrimWorkingSetsCommand, TrimsOnlyTheServerProcessesBelowItsOwnFolder) {
  FakeProcesses processes = ServerAndLookAlikes();
  EXPECT_EQ(RunTrimWorkingSetsCommand({"--trim-working-sets"}, kOwnImage, processes), kTrimWorkingSetsDone);
  EXPECT_EQ(processes.trimmed, (std::vector<std::uint32_t>{8, 16})) << "tomcat6.exe first, then servicesetup.exe";
  // The look-alikes are not even opened for trimming, so the path is checked before that access is
  // asked for.
  EXPECT_EQ(processes.OpenedFor(ProcessAccess::Trim), (std::vector<std::uint32_t>{8, 16}));
  EXPECT_EQ(processes.OpenedFor(ProcessAccess::ReadModules), std::vector<std::uint32_t>{}) << "a module name never does";
  EXPECT_EQ(processes.privilegeCalls, 2);
  // Each handle opened along the way has been closed again, also those of processes that were
  // passed over.
  EXPECT_TRUE(processes.open.empty());
}

TEST(TrimWorkingSetsCommand, FolderNamesAreSplitAsCharacters) {
  const std::string folder = "D:\\乗";  // GBK 81 5C: its second byte is a "\"
  FakeProcesses processes;
  // The bytes after "D:\" are 81 5C 5C: the character, then the real separator. Process 12 has 81
  // 5C and then the file name, so it starts with the folder's exact bytes without lying in it.
  processes.processes[8] = {folder + "\\servicesetup.exe", std::nullopt};
  // "D:\乗servicesetup.exe": cut at every 0x5C byte, it would seem to lie in
  // the folder's first byte.
  processes.processes[12] = {"D:\\\x81\\servicesetup.exe", std::nullopt};
  EXPECT_EQ(RunTrimWorkingSetsCommand({"--trim-working-sets"}, folder + "\\VellumoAppServiceSetup.exe", processes),
            kTrimWorkingSetsDone);
  EXPECT_EQ(processes.trimmed, std::vector<std::uint32_t>{8});
}

TEST(TrimWorkingSetsCommand, AnyOtherCommandLineIsRefusedWithoutOpeningAProcess) {
  // Near misses: an extra argument, even an empty one, other case, a trailing space, the option in
  // second place, and no arguments.
  const Arguments forged[] = {
      {"--trim-working-sets", "C:\\Temp"},
      {"--trim-working-sets", ""},
      {"--TRIM-WORKING-SETS"},
      {"--trim-working-sets "},
      {"loadgui", "--trim-working-sets"},
      {},
  };
  for (const Arguments& arguments : forged) {
    // A fresh fake for each case, so that the empty opened list and the zero privilege calls speak
    // for that command line alone.
    FakeProcesses processes = ServerAndLookAlikes();
    EXPECT_EQ(RunTrimWorkingSetsCommand(arguments, kOwnImage, processes), kTrimWorkingSetsCommandRefused)
        << ::testing::PrintToString(arguments);
    EXPECT_TRUE(processes.opened.empty());
    EXPECT_EQ(processes.privilegeCalls, 0);
  }
  // Recognising the command is looser than running it: the option in first place is enough here,
  // while RunTrimWorkingSetsCommand refuses the same kind of line for its extra argument.
  EXPECT_TRUE(IsTrimWorkingSetsCommand({"--trim-working-sets", "extra"}));
  EXPECT_FALSE(IsTrimWorkingSetsCommand({"loadgui", "--trim-working-sets"}));
}

TEST(TrimWorkingSetsCommand, FailsWithoutItsOwnFolderOrTheProcessList) {
  FakeProcesses noFolder = ServerAndLookAlikes();
  // The command line is right, so the result is a failure and not a refusal. Neither an empty path
  // nor a bare file name gives a folder to compare with.
  EXPECT_EQ(RunTrimWorkingSetsCommand({"--trim-working-sets"}, "", noFolder), kTrimWorkingSetsFailed);
  EXPECT_EQ(RunTrimWorkingSetsCommand({"--trim-working-sets"}, "VellumoAppServiceSetup.exe", noFolder),
            kTrimWorkingSetsFailed);
  EXPECT_TRUE(noFolder.opened.empty());

  FakeProcesses noList = ServerAndLookAlikes();
  noList.enumError = 5;
  EXPECT_EQ(RunTrimWorkingSetsCommand({"--trim-working-sets"}, kOwnImage, noList), kTrimWorkingSetsFailed);
  EXPECT_TRUE(noList.trimmed.empty());
}

}  // namespace
