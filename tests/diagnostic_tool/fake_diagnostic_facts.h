// Scripted answers of the ports that the check's explanation and the
// diagnostic report ask: the port owner and the service facts, with the
// questions they were asked.
#pragma once

#include <string>
#include <vector>

#include "port_owner.h"
#include "service_facts.h"

class FakePortOwner : public PortOwnerPort {
 public:
  PortOwner FindPortOwner(std::uint16_t port) override {
    asked.push_back(port);
    return answer;
  }
  PortOwner answer;
  std::vector<std::uint16_t> asked;
};

class FakeServiceFacts : public ServiceFactsPort {
 public:
  ServiceFacts QueryServiceFacts(const std::string& serviceName) override {
    asked.push_back(serviceName);
    return answer;
  }
  ServiceFacts answer;
  std::vector<std::string> asked;
};
