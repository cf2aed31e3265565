// Service state through the service control manager.
#include "service_status.h"

#include <windows.h>

#include "scoped_handle.h"

bool QueryServiceRunning(const std::string& serviceName) {
  if (serviceName.empty() || serviceName.size() > kMaxServiceNameLength) return false;
  // A query needs no more than connect and query-status rights; asking for
  // full access would fail for a user without administrator rights and show
  // a running server as stopped.
  ScopedServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager.IsValid()) return false;
  ScopedServiceHandle service(OpenServiceA(manager.Get(), serviceName.c_str(), SERVICE_QUERY_STATUS));
  if (!service.IsValid()) return false;
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(service.Get(), &status)) return false;
  return status.dwCurrentState == SERVICE_RUNNING;
}
