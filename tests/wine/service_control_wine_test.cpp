// The service control port against Wine's service control manager, with the
// stand-in application server as the service.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "stand_in_control.h"
#include "win32_service_control.h"

namespace {

stand_in::InstallOptions ServiceOnly(const std::string& extraArguments = "") {
  stand_in::InstallOptions options;
  options.productKey.clear();  // the registry of the service manager is not needed here
  options.extraArguments = extraArguments;
  return options;
}

TEST(ServiceControl, StartIsAcceptedWhilePendingAndStopEndsTheService) {
  // The delayed start leaves time for the query made right after the request; an instant start
  // could already be running by then.
  stand_in::StandInInstallation server(ServiceOnly("--start-delay=1000"));
  ASSERT_TRUE(server.Ready());
  ASSERT_TRUE(server.Install());
  Win32ServiceControl control;
  EXPECT_FALSE(control.QueryServiceRunning(server.ServiceName()));
  ASSERT_EQ(control.StartNamedService(server.ServiceName()), ServiceRequest::Accepted);
  // Start pending is not running.
  EXPECT_FALSE(control.QueryServiceRunning(server.ServiceName()));
  ASSERT_TRUE(server.WaitForState(SERVICE_RUNNING, 10000));
  EXPECT_TRUE(control.QueryServiceRunning(server.ServiceName()));
  // A second start of a running service is refused.
  EXPECT_EQ(control.StartNamedService(server.ServiceName()), ServiceRequest::Refused);

  ASSERT_EQ(control.StopNamedService(server.ServiceName()), ServiceRequest::Accepted);
  ASSERT_TRUE(server.WaitForState(SERVICE_STOPPED, 5000));
  EXPECT_FALSE(control.QueryServiceRunning(server.ServiceName()));
}

TEST(ServiceControl, StopThatTheServiceDoesNotAcceptIsRefused) {
  stand_in::StandInInstallation server(ServiceOnly("--stop=not-accepted"));
  ASSERT_TRUE(server.Install());
  Win32ServiceControl control;
  ASSERT_EQ(control.StartNamedService(server.ServiceName()), ServiceRequest::Accepted);
  // Windows also refuses a stop while a start is pending, so only a running service shows that its
  // own refusal is the cause.
  ASSERT_TRUE(server.WaitForState(SERVICE_RUNNING, 10000));
  EXPECT_EQ(control.StopNamedService(server.ServiceName()), ServiceRequest::Refused);
  EXPECT_TRUE(control.QueryServiceRunning(server.ServiceName()));
}

TEST(ServiceControl, UnknownEmptyAndOverLongNamesFailEveryRequest) {
  Win32ServiceControl control;
  // The last name is one character longer than kMaxServiceNameLength, the shortest length beyond
  // the limit.
  const std::string names[] = {"", "VellumoNoSuchService", std::string(kMaxServiceNameLength + 1, 'S')};
  for (const std::string& name : names) {
    EXPECT_FALSE(control.QueryServiceRunning(name)) << name;
    EXPECT_EQ(control.StartNamedService(name), ServiceRequest::Refused) << name;
    EXPECT_EQ(control.StopNamedService(name), ServiceRequest::Refused) << name;
  }
}

}  // namespace
