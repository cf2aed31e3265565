// Scripted service control manager for tests: start and stop answers, a
// script of query answers (the last one repeats), and a log of every call.
#pragma once

#include <string>
#include <vector>

#include "service_control_port.h"

class FakeServiceControl : public ServiceControlPort {
 public:
  ServiceRequest startAnswer = ServiceRequest::Accepted;
  ServiceRequest stopAnswer = ServiceRequest::Accepted;
  std::vector<bool> runningAnswers{false};
  std::vector<std::string> calls;  // "query <name>", "start <name>", "stop <name>"

  bool QueryServiceRunning(const std::string& serviceName) override {
    calls.push_back("query " + serviceName);
    const bool running = runningAnswers.at(next);
    if (next + 1 < runningAnswers.size()) ++next;
    return running;
  }
  ServiceRequest StartNamedService(const std::string& serviceName) override {
    calls.push_back("start " + serviceName);
    return startAnswer;
  }
  ServiceRequest StopNamedService(const std::string& serviceName) override {
    calls.push_back("stop " + serviceName);
    return stopAnswer;
  }

 private:
  std::size_t next = 0;
};
