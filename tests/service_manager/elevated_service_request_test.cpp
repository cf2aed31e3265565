#include "elevated_service_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_registry.h"
#include "fake_service_control.h"

namespace {

using Arguments = std::vector<std::string>;

class ElevatedCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetString(ServiceManagerConstants().productRegistryKey, "AppServiceName", "Tomcat7");
  }
  unsigned long Run(const Arguments& arguments) { return RunElevatedServiceCommand(arguments, settings, services); }

  FakeRegistry registry;
  ProductSettings settings{registry, ServiceManagerConstants()};
  FakeServiceControl services;
};

TEST_F(ElevatedCommand, MakesTheNamedRequestForTheProductsServiceAndEndsWithItsAnswer) {
  struct Case {
    Arguments arguments;
    ServiceRequest answer;
    unsigned long exitCode;
    const char* call;
  } cases[] = {
      {{"--elevated-service", "start", "Tomcat7"}, ServiceRequest::Accepted, kElevatedRequestAccepted, "start Tomcat7"},
      {{"--elevated-service", "stop", "Tomcat7"}, ServiceRequest::Accepted, kElevatedRequestAccepted, "stop Tomcat7"},
      {{"--elevated-service", "start", "Tomcat7"}, ServiceRequest::Refused, kElevatedRequestRefused, "start Tomcat7"},
      {{"--elevated-service", "stop", "Tomcat7"}, ServiceRequest::AccessDenied, kElevatedRequestRefused, "stop Tomcat7"},
  };
  for (const Case& c : cases) {
    FakeServiceControl fresh;
    fresh.startAnswer = fresh.stopAnswer = c.answer;
    EXPECT_EQ(RunElevatedServiceCommand(c.arguments, settings, fresh), c.exitCode) << c.call;
    EXPECT_EQ(fresh.calls, std::vector<std::string>{c.call});
  }
}

// Anyone can start the program with any command line, and the copy runs with
// administrator rights: nothing but the two requests for the product's own
// service gets through.
TEST_F(ElevatedCommand, AnyOtherCommandLineIsRefusedWithoutARequest) {
  const Arguments forged[] = {
      {"--elevated-service", "start", "OtherService"},
      {"--elevated-service", "stop", "tomcat7"},   // the service manager would take it; the copy does not
      {"--elevated-service", "stop", "Tomcat7 "},
      {"--elevated-service", "stop", ""},
      {"--elevated-service", "restart", "Tomcat7"},
      {"--elevated-service", "START", "Tomcat7"},
      {"--elevated-service", "start"},
      {"--elevated-service", "start", "Tomcat7", "extra"},
      {"--elevated-service"},
      {"start", "Tomcat7"},
  };
  for (const Arguments& arguments : forged) {
    EXPECT_EQ(Run(arguments), kElevatedCommandRefused) << ::testing::PrintToString(arguments);
  }
  EXPECT_TRUE(services.calls.empty());

  registry.SetString(ServiceManagerConstants().productRegistryKey, "AppServiceName", "");
  EXPECT_EQ(Run({"--elevated-service", "start", ""}), kElevatedCommandRefused) << "no service configured";
  EXPECT_TRUE(services.calls.empty());
}

TEST(ElevatedServiceCommandLine, OnlyTheSwitchFirstMakesAnElevatedCopy) {
  EXPECT_TRUE(IsElevatedServiceCommand({"--elevated-service", "anything"}));
  EXPECT_TRUE(IsElevatedServiceCommand({"--elevated-service"}));
  EXPECT_FALSE(IsElevatedServiceCommand({}));
  EXPECT_FALSE(IsElevatedServiceCommand({"loadgui", "--elevated-service"}));
  EXPECT_FALSE(IsElevatedServiceCommand({"D:\\forms\\sales.qzt"}));
}

TEST(ElevatedServiceCommandLine, NamesTheRequestAndQuotesTheServiceOrGivesNothing) {
  EXPECT_EQ(ElevatedServiceParameters(ServiceOperation::Start, "Tomcat7"), "--elevated-service start \"Tomcat7\"");
  EXPECT_EQ(ElevatedServiceParameters(ServiceOperation::Stop, "Vellumo Tomcat"),
            "--elevated-service stop \"Vellumo Tomcat\"");
  for (const std::string& name : {std::string(), std::string(kMaxServiceNameLength + 1, 's'), std::string("a\"b"),
                                  std::string("a\\")})
    EXPECT_EQ(ElevatedServiceParameters(ServiceOperation::Start, name), "") << name;
}

}  // namespace
