// The service control manager of the local machine, default database.
#include "win32_service_control.h"

#include <windows.h>

#include "scoped_handle.h"

namespace {

// Each request asks for the one right it needs: connecting to the manager
// and the request's own right on the service. Full access would need
// administrator rights and so fail for an ordinary user even where the
// service grants that user start, stop or query.
struct OpenedService {
  ScopedServiceHandle manager;
  ScopedServiceHandle service;
  bool IsValid() const { return service.IsValid(); }
  SC_HANDLE Get() const { return service.Get(); }
};

OpenedService OpenNamedService(const std::string& serviceName, DWORD access) {
  OpenedService opened;
  if (serviceName.empty() || serviceName.size() > kMaxServiceNameLength) {
    SetLastError(ERROR_INVALID_NAME);
    return opened;
  }
  opened.manager.Reset(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!opened.manager.IsValid()) return opened;
  opened.service.Reset(OpenServiceA(opened.manager.Get(), serviceName.c_str(), access));
  return opened;
}

// Access is denied by the service's own rights when it is opened, or by the
// request itself.
ServiceRequest RefusalOf(DWORD error) {
  return error == ERROR_ACCESS_DENIED ? ServiceRequest::AccessDenied : ServiceRequest::Refused;
}

}  // namespace

bool Win32ServiceControl::QueryServiceRunning(const std::string& serviceName) {
  const OpenedService service = OpenNamedService(serviceName, SERVICE_QUERY_STATUS);
  if (!service.IsValid()) return false;
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(service.Get(), &status)) return false;
  return status.dwCurrentState == SERVICE_RUNNING;
}

ServiceRequest Win32ServiceControl::StartNamedService(const std::string& serviceName) {
  const OpenedService service = OpenNamedService(serviceName, SERVICE_START);
  if (!service.IsValid()) return RefusalOf(GetLastError());
  if (!StartServiceA(service.Get(), 0, nullptr)) return RefusalOf(GetLastError());
  return ServiceRequest::Accepted;
}

ServiceRequest Win32ServiceControl::StopNamedService(const std::string& serviceName) {
  const OpenedService service = OpenNamedService(serviceName, SERVICE_STOP);
  if (!service.IsValid()) return RefusalOf(GetLastError());
  SERVICE_STATUS status{};
  if (!ControlService(service.Get(), SERVICE_CONTROL_STOP, &status)) return RefusalOf(GetLastError());
  return ServiceRequest::Accepted;
}
