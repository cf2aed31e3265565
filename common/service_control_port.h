// Service control port: the three requests the programs make of the service
// control manager for the application server's Windows service.
#pragma once

#include <cstddef>
#include <string>

// The service name comes from a 64-byte buffer: longer names are refused
// rather than cut, since a cut name would name another service.
inline constexpr std::size_t kMaxServiceNameLength = 63;

// The answer to a start or stop request.
enum class ServiceRequest {
  Accepted,
  Refused,       // for any reason but the one below
  AccessDenied,  // the user may not start or stop this service
};

class ServiceControlPort {
 public:
  virtual ~ServiceControlPort() = default;

  // True only when the named service's current state is exactly running;
  // false in every other state (pending, paused, stopped), for an empty or
  // over-long name, and on every failure.
  virtual bool QueryServiceRunning(const std::string& serviceName) = 0;
  // Asks for a start with no start arguments; Accepted when the request was
  // accepted (the service may still be start pending).
  virtual ServiceRequest StartNamedService(const std::string& serviceName) = 0;
  // Sends the stop control; Accepted when the control was accepted.
  virtual ServiceRequest StopNamedService(const std::string& serviceName) = 0;
};
