// What the service control manager tells of the application server's
// service beyond "running": its state, start type and last exit code, for
// the check's explanation and the diagnostic report.
#pragma once

#include <cstdint>
#include <string>

// Service states and start types as the service control manager numbers them.
inline constexpr std::uint32_t kServiceStopped = 1;
inline constexpr std::uint32_t kServiceRunning = 4;
inline constexpr std::uint32_t kServicePaused = 7;
inline constexpr std::uint32_t kServiceAutoStart = 2;
inline constexpr std::uint32_t kServiceDemandStart = 3;
inline constexpr std::uint32_t kServiceDisabled = 4;

struct ServiceFacts {
  enum class Kind {
    Unknown,       // a query failed (or the name is empty or too long): nothing is said
    NotInstalled,  // the manager knows no service of that name
    Installed,
  };
  Kind kind = Kind::Unknown;
  std::uint32_t state = 0;
  std::uint32_t startType = 0;
  std::uint32_t exitCode = 0;
};

class ServiceFactsPort {
 public:
  virtual ~ServiceFactsPort() = default;
  // State, start type and exit code of the named service, asked with the
  // query rights alone. The exit code is the service's own when it reported
  // one, the Win32 code otherwise.
  virtual ServiceFacts QueryServiceFacts(const std::string& serviceName) = 0;
};

// "自动", "手动", "禁用"; empty for the start types of drivers.
std::string StartTypeName(std::uint32_t startType);

// "已停止", "正在启动", ... ; the number itself for a state the manager has no name for.
std::string ServiceStateName(std::uint32_t state);

// "服务上次退出代码: <n>, 启动类型: <type>" for an installed service that is not
// running; empty otherwise, and when the start type has no name.
std::string ServiceFactsLine(const ServiceFacts& facts);
