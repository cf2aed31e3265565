/*
 * Runs LaunchUpdater against a recording launcher, so no program starts, and compares the program
 * path, parameters and environment asked for by each kind of caller.
 */
#include "updater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Launch {
  std::string program;
  std::string parameters;
  std::vector<std::string> environment;  // "name=value"
  // EXPECT_EQ on the vectors of launches needs this; all three fields must match.
  bool operator==(const Launch&) const = default;
};

class RecordingLauncher : public ProgramLaunchPort {
 public:
  void OpenProgram(const std::string& program, const std::string& parameters,
                   const std::vector<EnvironmentSetting>& environment) override {
    Launch launch{program, parameters, {}};
    for (const EnvironmentSetting& setting : environment) launch.environment.push_back(setting.name + "=" + setting.value);
    launches.push_back(launch);
  }
  std::vector<Launch> launches;
};

TEST(Updater, TimedLaunchRunsAsTheUserAndTheTrayItemAsTheUpdaterAsks) {
  // RunAsInvoker makes Windows start the program without asking for elevation. The timed launch
  // sets it; the tray launch must pass no environment setting at all.
  struct Case {
    UpdaterCaller caller;
    Launch expected;
  } cases[] = {
      {UpdaterCaller::Timer, {"C:\\Vellumo\\vellumoinstall.exe", "loadmessage", {"__COMPAT_LAYER=RunAsInvoker"}}},
      {UpdaterCaller::TrayMenu, {"C:\\Vellumo\\vellumoinstall.exe", "", {}}},
  };
  for (const Case& c : cases) {
    RecordingLauncher launcher;
    LaunchUpdater(launcher, "C:\\Vellumo", c.caller);
    EXPECT_EQ(launcher.launches, std::vector<Launch>{c.expected}) << c.expected.parameters;
  }
}

}  // namespace
