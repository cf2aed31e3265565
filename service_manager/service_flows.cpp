// Start and stop flows of the service buttons.
#include "service_flows.h"

#include "elevated_service_request.h"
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

void RunStartFlow(ServiceControlPort& services, ElevatedCopyPort& elevation, const ServiceFlowHooks& hooks) {
  const std::string name = hooks.readServiceName();
  const ServiceRequest answer = services.StartNamedService(name);
  // The elevation prompt and the copy take their time: meanwhile the start
  // shows as under way, as an accepted one does.
  if (answer != ServiceRequest::Refused) hooks.showState(kServiceStarting);
  const bool accepted =
      answer == ServiceRequest::Accepted ||
      (answer == ServiceRequest::AccessDenied &&
       RequestThroughElevatedCopy(elevation, ServiceOperation::Start, name) == ElevatedOutcome::Accepted);
  if (!accepted) {
    hooks.showState(kServiceStartFailed);
    return;
  }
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

void RunStopFlow(ServiceControlPort& services, ElevatedCopyPort& elevation, const ServiceFlowHooks& hooks) {
  hooks.showState(kServiceStopping);
  const std::string name = hooks.readServiceName();
  ElevatedOutcome outcome = ElevatedOutcome::Refused;
  switch (services.StopNamedService(name)) {
    case ServiceRequest::Accepted:
      outcome = ElevatedOutcome::Accepted;
      break;
    case ServiceRequest::Refused:
      break;
    case ServiceRequest::AccessDenied:
      outcome = RequestThroughElevatedCopy(elevation, ServiceOperation::Stop, name);
      break;
  }
  // A refused stop may still end the service (it was already stopping); a
  // service that is found stopped shows stopped, also after the last wait.
  // Nothing was asked of a service whose prompt the user declined: one look.
  const int limit = outcome == ElevatedOutcome::Accepted  ? kServiceWaitLimit
                    : outcome == ElevatedOutcome::Refused ? kRefusedStopWaitLimit
                                                          : 0;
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
