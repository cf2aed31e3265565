// The elevated copy's command line, its checks and its exit code.
#include "elevated_service_request.h"

#include "service_binary.h"

namespace {

const char* OperationWord(ServiceOperation operation) {
  return operation == ServiceOperation::Start ? "start" : "stop";
}

}  // namespace

std::string ElevatedServiceParameters(ServiceOperation operation, const std::string& serviceName) {
  // A quote would end the quoted argument early, and a backslash just before the closing quote
  // would escape it, so the copy would read other arguments than were meant.
  if (serviceName.empty() || serviceName.size() > kMaxServiceNameLength ||
      serviceName.find_first_of("\"\\") != std::string::npos)
    return {};
  // Stop with the name "Spooler" gives: --elevated-service stop "Spooler".
  return std::string(kElevatedServiceSwitch) + " " + OperationWord(operation) + " \"" + serviceName + "\"";
}

ElevatedOutcome RequestThroughElevatedCopy(ElevatedCopyPort& elevation, ServiceOperation operation,
                                           const std::string& serviceName) {
  const std::string parameters = ElevatedServiceParameters(operation, serviceName);
  // A name that cannot be passed ends here, before the user is shown any prompt.
  if (parameters.empty()) return ElevatedOutcome::Refused;
  const auto exitCode = elevation.RunElevatedCopy(parameters);
  if (!exitCode) return ElevatedOutcome::Declined;
  // Every exit code but 0 counts as Refused, so the caller cannot tell a request the service
  // refused (1) from a command the copy rejected (2).
  return *exitCode == kElevatedRequestAccepted ? ElevatedOutcome::Accepted : ElevatedOutcome::Refused;
}

bool IsElevatedServiceCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front() == kElevatedServiceSwitch;
}

unsigned long RunElevatedServiceCommand(const std::vector<std::string>& arguments, InstalledServicePort& system,
                                        ServiceControlPort& services) {
  // Exactly three arguments are needed, which also makes the indexing below valid.
  if (arguments.size() != 3 || arguments[0] != kElevatedServiceSwitch) return kElevatedCommandRefused;
  const std::string& operation = arguments[1];
  const std::string& name = arguments[2];
  const bool start = operation == OperationWord(ServiceOperation::Start);
  // The words are matched exactly, so "Start" or an empty operation is refused here and cannot
  // fall through to a stop.
  if (!start && operation != OperationWord(ServiceOperation::Stop)) return kElevatedCommandRefused;
  // The same rule as the asking side's: a name it would never pass is refused.
  if (ElevatedServiceParameters(ServiceOperation::Start, name).empty()) return kElevatedCommandRefused;
  // Checked before either request is made, so a service outside the installation is neither
  // started nor stopped.
  if (!ServiceBelongsToInstallation(name, system)) return kElevatedCommandRefused;
  const ServiceRequest answer = start ? services.StartNamedService(name) : services.StopNamedService(name);
  return answer == ServiceRequest::Accepted ? kElevatedRequestAccepted : kElevatedRequestRefused;
}
