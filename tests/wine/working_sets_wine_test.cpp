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

}  // namespace
