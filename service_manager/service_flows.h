// The start and stop flows of the service buttons: the request, then the
// polls of the service's state, each display state shown as it is reached.
// They run off the window thread; waits and display go through callbacks.
#pragma once

#include <functional>
#include <string>

#include "elevated_copy_port.h"
#include "service_control_port.h"

inline constexpr int kServiceWaitMilliseconds = 1000;
// An accepted start or stop is given up after this many waits (two minutes):
// a service that stays pending or stops again must not leave the display
// waiting for ever.
inline constexpr int kServiceWaitLimit = 120;
// A refused stop is watched for this many waits before it counts as failed.
inline constexpr int kRefusedStopWaitLimit = 10;

struct ServiceFlowHooks {
  std::function<std::string()> readServiceName;  // read afresh for every operation
  std::function<void(int code)> showState;
  // Waits the given time; false when the wait was cut short (the program is
  // ending): the flow then ends without showing anything more.
  std::function<bool(int milliseconds)> wait;
};

// A request that the service's rights deny to the user is made again by an
// elevated copy of the program (`elevation`); its answer then counts as the
// request's. A user who declines the elevation prompt sees the failure.

// Start button: 6 when the start is refused; otherwise 4, then 1 once the
// service runs, or 6 when it does not run within the wait limit. While the
// elevated copy asks and starts, 4 is shown.
void RunStartFlow(ServiceControlPort& services, ElevatedCopyPort& elevation, const ServiceFlowHooks& hooks);

// Stop button: 3 first; an accepted stop ends in 0 once the service no
// longer runs (5 when it still runs at the wait limit); a refused stop is
// watched for ten waits: 0 when the service stops, 5 when it still runs. A
// declined prompt is not waited on: 5 at once unless the service is found
// stopped.
void RunStopFlow(ServiceControlPort& services, ElevatedCopyPort& elevation, const ServiceFlowHooks& hooks);
