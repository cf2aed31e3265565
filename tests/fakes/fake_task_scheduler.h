// The Task Scheduler for tests: one named task at most, every call noted,
// answers scripted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "task_scheduler_port.h"

class FakeTaskScheduler : public TaskSchedulerPort {
 public:
  TaskAnswer RegisterTask(const ScheduledTask& task) override {
    calls.push_back("register");
    if (registerAnswer == TaskAnswer::Done) registered = task;
    return registerAnswer;
  }
  TaskAnswer RunTask(const std::u16string& name) override {
    calls.push_back("run");
    if (runAnswer != TaskAnswer::Done) return runAnswer;
    return registered && registered->name == name ? TaskAnswer::Done : TaskAnswer::Absent;
  }
  TaskAnswer RemoveTask(const std::u16string& name) override {
    calls.push_back("remove");
    if (removeAnswer != TaskAnswer::Done) return removeAnswer;
    if (!registered || registered->name != name) return TaskAnswer::Absent;
    registered.reset();
    return TaskAnswer::Done;
  }
  TaskAnswer FindTask(const std::u16string& name) override {
    calls.push_back("find");
    return registered && registered->name == name ? TaskAnswer::Done : TaskAnswer::Absent;
  }

  std::optional<ScheduledTask> registered;
  TaskAnswer registerAnswer = TaskAnswer::Done;
  TaskAnswer runAnswer = TaskAnswer::Done;     // Done: as the registered task says
  TaskAnswer removeAnswer = TaskAnswer::Done;  // Done: as the registered task says
  std::vector<std::string> calls;
};
