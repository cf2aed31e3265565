// The process port on the real process list: names come from the image name
// (also of the prefix's own 64-bit processes when this build is 32-bit), and
// the walk trims exactly the processes of the wanted name.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server_idle.h"
#include "working_sets.h"

namespace {

// The real port, with the trims it was asked for and their answers noted.
class NotedProcesses : public ProcessPort {
 public:
  void EnableDebugPrivilege() override { real.EnableDebugPrivilege(); }
  bool EnumProcessIds(std::size_t limit, std::vector<std::uint32_t>* ids, std::uint32_t* error) override {
    return real.EnumProcessIds(limit, ids, error);
  }
  ProcessHandle OpenProcess(std::uint32_t id, ProcessAccess access, std::uint32_t* error) override {
    const ProcessHandle process = real.OpenProcess(id, access, error);
    if (process != kNoProcess && access == ProcessAccess::Trim) opened[process] = id;
    return process;
  }
  void CloseProcess(ProcessHandle process) override { real.CloseProcess(process); }
  bool HasImageNameQuery() override { return real.HasImageNameQuery(); }
  bool QueryImageName(ProcessHandle process, std::string* path) override { return real.QueryImageName(process, path); }
  bool FirstModuleBaseName(ProcessHandle process, std::string* name) override {
    return real.FirstModuleBaseName(process, name);
  }
  bool EmptyProcessWorkingSet(ProcessHandle process) override {
    const bool done = real.EmptyProcessWorkingSet(process);
    trimmed.push_back({opened.at(process), done});
    return done;
  }
  void DebugOutput(const std::string& text) override { real.DebugOutput(text); }

  Win32Processes real;
  std::map<ProcessHandle, std::uint32_t> opened;
  std::vector<std::pair<std::uint32_t, bool>> trimmed;
};

std::string OwnImagePath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

TEST(Win32Processes, TellsTheImageNameOfThisProcess) {
  Win32Processes processes;
  ASSERT_TRUE(processes.HasImageNameQuery());
  std::vector<std::uint32_t> ids;
  std::uint32_t error = 0;
  ASSERT_TRUE(processes.EnumProcessIds(kMaxProcesses, &ids, &error));
  EXPECT_NE(std::find(ids.begin(), ids.end(), GetCurrentProcessId()), ids.end());

  std::uint32_t openError = 0;
  const ProcessHandleOwner self(processes,
                                processes.OpenProcess(GetCurrentProcessId(), ProcessAccess::QueryImageName, &openError));
  ASSERT_TRUE(self.IsValid());
  std::string path;
  ASSERT_TRUE(processes.QueryImageName(self.Get(), &path));
  EXPECT_EQ(ImageBaseName(path), ImageBaseName(OwnImagePath())) << path;
  EXPECT_EQ(ImageBaseName(path), "working_sets_wine_tests.exe");
}

TEST(Win32Processes, TrimsThePrefixsServiceProcessByItsImageName) {
  // services.exe runs in every prefix, built for the prefix's own
  // architecture: for the 32-bit build, a process whose modules it cannot read.
  NotedProcesses processes;
  TrimProcessWorkingSets(processes, "services.exe");
  ASSERT_EQ(processes.trimmed.size(), 1u);
  EXPECT_TRUE(processes.trimmed[0].second) << "EmptyWorkingSet refused";
  TrimProcessWorkingSets(processes, "no-such-program.exe");
  EXPECT_EQ(processes.trimmed.size(), 1u);
  EXPECT_EQ(processes.opened.size(), 1u) << "only the matching process was opened for trimming";
}

// A copy of this test program under another name, started suspended: a
// process with that image path that does nothing.
class SuspendedCopy {
 public:
  SuspendedCopy(const std::string& folder, const std::string& name) {
    CreateDirectoryA(folder.c_str(), nullptr);
    path = folder + "\\" + name;
    CopyFileA(OwnImagePath().c_str(), path.c_str(), FALSE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string commandLine = "\"" + path + "\"";
    started = CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                             nullptr, &startup, &info) != FALSE;
  }
  ~SuspendedCopy() {
    if (started) {
      TerminateProcess(info.hProcess, 0);
      WaitForSingleObject(info.hProcess, 5000);
      CloseHandle(info.hThread);
      CloseHandle(info.hProcess);
    }
    DeleteFileA(path.c_str());
  }
  SuspendedCopy(const SuspendedCopy&) = delete;
  SuspendedCopy& operator=(const SuspendedCopy&) = delete;

  bool Started() const { return started; }
  std::uint32_t Id() const { return info.dwProcessId; }

 private:
  std::string path;
  PROCESS_INFORMATION info{};
  bool started = false;
};

// The memory task's walk: a process is trimmed by its name only where its
// image lies below the installation folder; one of the same name in a
// sibling folder whose name begins alike is left alone.
TEST(Win32Processes, TrimsOnlyTheNamedProcessesBelowTheFolder) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string base = std::string(temp) + "vellumo-trim-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(base.c_str(), nullptr);
  {
    const SuspendedCopy installed(base + "\\Vellumo", "Tomcat6.exe");
    const SuspendedCopy sibling(base + "\\Vellumo2", "tomcat6.exe");
    ASSERT_TRUE(installed.Started() && sibling.Started()) << GetLastError();
    NotedProcesses processes;
    // The folder in other letters' case names the same folder.
    const std::string folder = base + "\\VELLUMO";
    ASSERT_TRUE(TrimInstalledProcessWorkingSets(processes, "tomcat6.exe", folder));
    ASSERT_EQ(processes.trimmed.size(), 1u);
    EXPECT_EQ(processes.trimmed[0].first, installed.Id());
    EXPECT_TRUE(processes.trimmed[0].second) << "EmptyWorkingSet refused";
  }
  RemoveDirectoryA((base + "\\Vellumo").c_str());
  RemoveDirectoryA((base + "\\Vellumo2").c_str());
  RemoveDirectoryA(base.c_str());
}

}  // namespace
