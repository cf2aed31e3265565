// The memory task under Wine: the task scheduler port against Wine's Task
// Scheduler (which keeps each task as an XML file in system32\tasks), and the
// program's two command lines of memory optimisation. Wine 8's scheduler
// keeps a registered task's settings but drops its principal (user, run
// level) and its actions (their reader is a stub), ignores the security
// descriptor and runs no task: the program, the account and who may run it
// are checked natively on the XML and the access list the port is given.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "memory_task.h"
#include "service_manager_program.h"
#include "task_scheduler.h"

namespace {

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

// The task's XML as the scheduler stored it (UTF-8); empty when there is none.
std::string StoredTask() {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::wstring path = std::wstring(system) + L"\\tasks\\" + Wide(kMemoryTaskName);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class MemoryTask : public ::testing::Test {
 protected:
  void SetUp() override { static_cast<void>(tasks.RemoveTask(kMemoryTaskName)); }
  void TearDown() override { static_cast<void>(tasks.RemoveTask(kMemoryTaskName)); }

  unsigned long RunManager(const std::string& arguments) {
    ProgramProcess copy(VELLUMO_MANAGER_EXE, arguments, "");
    EXPECT_TRUE(copy.Started());
    EXPECT_TRUE(copy.Ended()) << arguments;
    return copy.ExitCode();
  }

  Win32TaskScheduler tasks;
};

TEST_F(MemoryTask, PortRegistersFindsAndRemovesTheOnDemandTask) {
  const ScheduledTask task{kMemoryTaskName, u"C:\\Program Files\\Vellumo\\VellumoAppServiceSetup.exe",
                           u"--trim-working-sets", u"C:\\Program Files\\Vellumo",
                           u"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FRFX;;;S-1-5-21-1-2-3-1000)"};
  ASSERT_EQ(tasks.FindTask(kMemoryTaskName), TaskAnswer::Absent);
  ASSERT_EQ(tasks.RegisterTask(task), TaskAnswer::Done);
  EXPECT_EQ(tasks.FindTask(kMemoryTaskName), TaskAnswer::Done);
  const std::string stored = StoredTask();
  EXPECT_FALSE(Holds(stored, "Trigger>")) << "on demand only: " << stored;
  EXPECT_TRUE(Holds(stored, "<AllowStartOnDemand>true</AllowStartOnDemand>")) << stored;
  EXPECT_TRUE(Holds(stored, "<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>")) << stored;

  // Registering again replaces the task.
  ASSERT_EQ(tasks.RegisterTask(task), TaskAnswer::Done);
  std::printf("Wine's scheduler runs a task: %s\n", tasks.RunTask(kMemoryTaskName) == TaskAnswer::Done ? "yes" : "no");
  EXPECT_EQ(tasks.RemoveTask(kMemoryTaskName), TaskAnswer::Done);
  EXPECT_EQ(tasks.FindTask(kMemoryTaskName), TaskAnswer::Absent);
  EXPECT_EQ(tasks.RemoveTask(kMemoryTaskName), TaskAnswer::Absent);
  EXPECT_EQ(tasks.RunTask(kMemoryTaskName), TaskAnswer::Absent);
}

// The elevated copy registers the task for its own file and removes it; the
// task's program trims and ends; any other command line ends with 2 and
// touches nothing.
TEST_F(MemoryTask, ProgramCopiesRegisterRemoveAndTrimAndRefuseAnyOtherCommandLine) {
  EXPECT_EQ(RunManager("--memory-task register"), kMemoryTaskDone);
  EXPECT_TRUE(Holds(StoredTask(), "<ExecutionTimeLimit>PT10M</ExecutionTimeLimit>"));

  const char* forged[] = {"--memory-task Register", "--memory-task remove C:\\x", "--memory-task \"register \""};
  for (const char* arguments : forged) EXPECT_EQ(RunManager(arguments), kMemoryTaskCommandRefused) << arguments;
  EXPECT_EQ(tasks.FindTask(kMemoryTaskName), TaskAnswer::Done) << "a refused command line removed nothing";

  EXPECT_EQ(RunManager("--memory-task remove"), kMemoryTaskDone);
  EXPECT_EQ(tasks.FindTask(kMemoryTaskName), TaskAnswer::Absent);
  EXPECT_EQ(RunManager("--memory-task remove"), kMemoryTaskDone) << "nothing left to remove";

  EXPECT_EQ(RunManager("--trim-working-sets"), 0u);
  EXPECT_EQ(RunManager("--trim-working-sets C:\\"), 2u);
}

}  // namespace
