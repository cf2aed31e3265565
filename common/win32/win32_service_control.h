// Service control port on Windows: OpenSCManagerA, OpenServiceA and the one
// request, both handles closed before the call returns.
#pragma once

#include "../service_control_port.h"

class Win32ServiceControl final : public ServiceControlPort {
 public:
  bool QueryServiceRunning(const std::string& serviceName) override;
  ServiceRequest StartNamedService(const std::string& serviceName) override;
  ServiceRequest StopNamedService(const std::string& serviceName) override;
};
