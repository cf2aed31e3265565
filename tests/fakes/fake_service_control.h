// Scripted service control manager for tests: start and stop answers, a
// script of query answers (the last one repeats), and a log of every call.
#pragma once

#include <string>
#include <vector>

#include "service_control_port.h"

class FakeServiceControl : public ServiceControlPort {
 public:
  bool startAccepted = true;
  bool stopAccepted = true;
  std::vector<bool> runningAnswers{false};
  std::vector<std::string> calls;  // "query <name>", "start <name>", "stop <name>"

  bool QueryServiceRunning(const std::string& serviceName) override {
    calls.push_back("query " + serviceName);
    const bool running = runningAnswers.at(next);
    if (next + 1 < runningAnswers.size()) ++next;
    return running;
  }
  bool StartNamedService(const std::string& serviceName) override {
    calls.push_back("start " + serviceName);
    return startAccepted;
  }
  bool StopNamedService(const std::string& serviceName) override {
    calls.push_back("stop " + serviceName);
    return stopAccepted;
  }

 private:
  std::size_t next = 0;
};
