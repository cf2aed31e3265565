// A service start or stop that the user's rights do not allow, made by an
// elevated copy of the program: the command line that names the request,
// what the copy does with it, and what the asking program makes of its
// exit code.
#pragma once

#include <string>
#include <vector>

#include "elevated_copy_port.h"
#include "installed_service_port.h"
#include "service_control_port.h"

// The copy's first argument; the operation and the service name follow.
inline constexpr char kElevatedServiceSwitch[] = "--elevated-service";

// The copy's exit codes.
inline constexpr unsigned long kElevatedRequestAccepted = 0;
inline constexpr unsigned long kElevatedRequestRefused = 1;
inline constexpr unsigned long kElevatedCommandRefused = 2;  // not a request it may make

enum class ServiceOperation { Start, Stop };

enum class ElevatedOutcome {
  Accepted,
  Refused,   // the copy ran; the request was refused or not made
  Declined,  // the copy did not run: the user said no
};

// The copy's command line after the program name: the switch, "start" or
// "stop", and the service name in quotes. Empty for a name that cannot be
// passed whole (empty, too long, or holding a quote or a backslash, which no
// service name holds).
std::string ElevatedServiceParameters(ServiceOperation operation, const std::string& serviceName);

// Asks the copy to make the request.
ElevatedOutcome RequestThroughElevatedCopy(ElevatedCopyPort& elevation, ServiceOperation operation,
                                           const std::string& serviceName);

// True when the program's arguments (without the program itself) start with
// the switch: the program is an elevated copy, does its one request and
// ends, before and instead of everything else a start does.
bool IsElevatedServiceCommand(const std::vector<std::string>& arguments);

// What the copy does, running with administrator rights. Its command line
// could have been written by anyone, and the user's own settings could have
// been written by any program of the user, so only what an administrator
// controls decides: exactly the switch, "start" or "stop", and a service
// name without quotes or backslashes, of a service that exists and whose
// program lies below the folder of this copy's own executable (the
// installation). Anything else is refused (kElevatedCommandRefused) without
// a request. Returns the exit code.
unsigned long RunElevatedServiceCommand(const std::vector<std::string>& arguments, InstalledServicePort& system,
                                        ServiceControlPort& services);
