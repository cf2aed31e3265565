// The application server's Windows service as the service control manager
// reports it.
#pragma once

#include <cstddef>
#include <string>

// The service name comes from a 64-byte buffer: longer names are refused
// rather than cut, since a cut name would name another service.
inline constexpr std::size_t kMaxServiceNameLength = 63;

// True only when the named service's current state is exactly running;
// false in every other state (pending, paused, stopped), for an empty or
// over-long name, and on every failure.
bool QueryServiceRunning(const std::string& serviceName);
