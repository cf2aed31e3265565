// A process list with scripted names for the process port.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "process_port.h"

// A process list with scripted names: each process answers the image name
// query, the module query, both or neither. Records every open, close and
// trim, and the debug output.
class FakeProcesses : public ProcessPort {
 public:
  struct Process {
    std::optional<std::string> imagePath;   // what QueryFullProcessImageNameA gives
    std::optional<std::string> moduleName;  // what the first module's name gives
    bool opens = true;
    bool trimFails = false;
    bool trimDenied = false;  // opened for names, not for trimming
  };

  void EnableDebugPrivilege() override { ++privilegeCalls; }
  bool EnumProcessIds(std::size_t limit, std::vector<std::uint32_t>* ids, std::uint32_t* error) override {
    if (enumError) {
      *error = enumError;
      return false;
    }
    ids->clear();
    for (const auto& entry : processes)
      if (ids->size() < limit) ids->push_back(entry.first);
    return true;
  }
  ProcessHandle OpenProcess(std::uint32_t id, ProcessAccess access, std::uint32_t* error) override {
    opened.push_back({id, access});
    const auto found = processes.find(id);
    if (found == processes.end() || !found->second.opens || (access == ProcessAccess::Trim && found->second.trimDenied)) {
      *error = 5;  // access denied
      return kNoProcess;
    }
    const ProcessHandle handle = ++lastHandle;
    open[handle] = id;
    return handle;
  }
  void CloseProcess(ProcessHandle process) override { EXPECT_EQ(open.erase(process), 1u) << "closed twice"; }
  bool HasImageNameQuery() override { return imageNameQuery; }
  bool QueryImageName(ProcessHandle process, std::string* path) override {
    const auto& answer = processes.at(open.at(process)).imagePath;
    if (answer) *path = *answer;
    return answer.has_value();
  }
  bool FirstModuleBaseName(ProcessHandle process, std::string* name) override {
    const auto& answer = processes.at(open.at(process)).moduleName;
    if (answer) *name = *answer;
    return answer.has_value();
  }
  bool EmptyProcessWorkingSet(ProcessHandle process) override {
    trimmed.push_back(open.at(process));
    return !processes.at(open.at(process)).trimFails;
  }
  void DebugOutput(const std::string& text) override { debug += text; }

  std::vector<std::uint32_t> OpenedFor(ProcessAccess access) const {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, asked] : opened)
      if (asked == access) ids.push_back(id);
    return ids;
  }

  std::map<std::uint32_t, Process> processes;
  bool imageNameQuery = true;
  std::uint32_t enumError = 0;
  int privilegeCalls = 0;
  std::vector<std::pair<std::uint32_t, ProcessAccess>> opened;
  std::map<ProcessHandle, std::uint32_t> open;
  std::vector<std::uint32_t> trimmed;
  std::string debug;

 private:
  ProcessHandle lastHandle = 0;
};
