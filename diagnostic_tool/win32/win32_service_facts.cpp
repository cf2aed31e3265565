// The service's state, exit code and start type, asked with the query
// rights alone: an ordinary user has them where full access is refused.
#include "win32_service_facts.h"

#include <windows.h>

#include <vector>

#include "scoped_handle.h"
#include "service_control_port.h"

namespace {

// QUERY_SERVICE_CONFIGA with its strings is at most 8 KiB.
constexpr DWORD kMaxConfigSize = 8 * 1024;

bool QueryStartType(SC_HANDLE service, std::uint32_t& startType) {
  DWORD needed = 0;
  if (QueryServiceConfigA(service, nullptr, 0, &needed) ||
      GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0 || needed > kMaxConfigSize)
    return false;
  // DWORD elements keep the structure aligned.
  std::vector<DWORD> buffer((needed + sizeof(DWORD) - 1) / sizeof(DWORD));
  auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGA*>(buffer.data());
  if (!QueryServiceConfigA(service, config, needed, &needed)) return false;
  startType = config->dwStartType;
  return true;
}

}  // namespace

ServiceFacts Win32ServiceFacts::QueryServiceFacts(const std::string& serviceName) {
  if (serviceName.empty() || serviceName.size() > kMaxServiceNameLength) return {};
  ScopedServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager.IsValid()) return {};
  ScopedServiceHandle service(
      OpenServiceA(manager.Get(), serviceName.c_str(), SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG));
  if (!service.IsValid()) {
    if (GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST) return {ServiceFacts::Kind::NotInstalled, 0, 0, 0};
    return {};
  }
  SERVICE_STATUS_PROCESS status{};
  DWORD needed = 0;
  if (!QueryServiceStatusEx(service.Get(), SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                            sizeof status, &needed))
    return {};
  ServiceFacts facts{ServiceFacts::Kind::Installed, status.dwCurrentState, 0, 0};
  if (!QueryStartType(service.Get(), facts.startType)) return {};
  // A service that ends with a code of its own says so by the Win32 code
  // ERROR_SERVICE_SPECIFIC_ERROR; its own code is the one that explains.
  facts.exitCode = status.dwWin32ExitCode == ERROR_SERVICE_SPECIFIC_ERROR
                       ? status.dwServiceSpecificExitCode
                       : status.dwWin32ExitCode;
  return facts;
}
