// Start and stop flows of the service buttons.
#include "service_flows.h"

#include "service_display.h"

namespace {

enum class WaitOutcome { Reached, GivenUp, Cancelled };

// Queries at once and after each wait until the service's running state is
// `wanted`, at most `limit` waits.
WaitOutcome WaitForRunning(ServiceControlPort& services, const ServiceFlowHooks& hooks, const std::string& name,
                           bool wanted, int limit) {
  for (int waits = 0;; ++waits) {
    if (services.QueryServiceRunning(name) == wanted) return WaitOutcome::Reached;
    if (waits == limit) return WaitOutcome::GivenUp;
    if (!hooks.wait(kServiceWaitMilliseconds)) return WaitOutcome::Cancelled;
  }
}

}  // namespace

void RunStartFlow(ServiceControlPort& services, const ServiceFlowHooks& hooks) {
  const std::string name = hooks.readServiceName();
  if (!services.StartNamedService(name)) {
    hooks.showState(kServiceStartFailed);
    return;
  }
  hooks.showState(kServiceStarting);
  switch (WaitForRunning(services, hooks, name, true, kServiceWaitLimit)) {
    case WaitOutcome::Reached:
      hooks.showState(kServiceRunning);
      break;
    case WaitOutcome::GivenUp:
      hooks.showState(kServiceStartFailed);
      break;
    case WaitOutcome::Cancelled:
      break;
  }
}

void RunStopFlow(ServiceControlPort& services, const ServiceFlowHooks& hooks) {
  hooks.showState(kServiceStopping);
  const std::string name = hooks.readServiceName();
  // A refused stop may still end the service (it was already stopping); a
  // service that is found stopped shows stopped, also after the last wait.
  const int limit = services.StopNamedService(name) ? kServiceWaitLimit : kRefusedStopWaitLimit;
  switch (WaitForRunning(services, hooks, name, false, limit)) {
    case WaitOutcome::Reached:
      hooks.showState(kServiceStopped);
      break;
    case WaitOutcome::GivenUp:
      hooks.showState(kServiceStopFailed);
      break;
    case WaitOutcome::Cancelled:
      break;
  }
}
