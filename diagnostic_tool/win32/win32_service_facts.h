// Service facts on Windows: QueryServiceStatusEx and QueryServiceConfigA.
#pragma once

#include "service_facts.h"

class Win32ServiceFacts final : public ServiceFactsPort {
 public:
  ServiceFacts QueryServiceFacts(const std::string& serviceName) override;
};
