#include "server_idle.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "fake_registry.h"
#include "log_activity.h"
#include "temp_folder.h"

namespace {

class RecordingWorkingSets : public WorkingSetPort {
 public:
  void TrimProcessWorkingSets(const std::string& name) override { trimmed.push_back(name); }
  std::vector<std::string> trimmed;
};

std::string Stamp(std::time_t time) {
  char text[32];
  std::tm local{};
  localtime_r(&time, &local);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

class Watchdog : public ::testing::Test {
 protected:
  void SetUp() override { registry.SetString("SOFTWARE\\VellumoAppStore", "Path", folder.Path()); }
  void WriteTodaysLog(const std::string& content) {
    folder.Write("apache-tomcat-7.0.32/logs/catalina." + LogTimesAt(now).today + ".log", content);
  }
  const std::vector<std::string> kBoth{"tomcat6.exe", "servicesetup.exe"};
  TempFolder folder;
  FakeRegistry registry;
  ProductSettings settings{registry, ServiceManagerConstants()};
  RecordingWorkingSets workingSets;
  std::time_t now = std::time(nullptr);
};

TEST_F(Watchdog, ActiveServerIsLeftAlone) {
  WriteTodaysLog(Stamp(now - 300) + " org.apache.catalina.core.StandardContext reload\n");
  CheckServerIdle(settings, workingSets, now);
  EXPECT_TRUE(workingSets.trimmed.empty());
}

TEST_F(Watchdog, IdleServerHasBothProcessesTrimmedInOrder) {
  WriteTodaysLog(Stamp(now - 3600) + " org.apache.catalina.startup.Catalina start\n");
  CheckServerIdle(settings, workingSets, now);
  EXPECT_EQ(workingSets.trimmed, kBoth);
}

TEST_F(Watchdog, MissingLogOrUnsetPathCountsAsIdle) {
  CheckServerIdle(settings, workingSets, now);
  EXPECT_EQ(workingSets.trimmed, kBoth);
  FakeRegistry empty;
  RecordingWorkingSets other;
  CheckServerIdle(ProductSettings(empty, ServiceManagerConstants()), other, now);
  EXPECT_EQ(other.trimmed, kBoth);
}

TEST(WatchedProcessName, ComparedInLowerCase) {
  struct Case {
    const char* baseName;
    bool watched;
  } cases[] = {{"tomcat6.exe", true}, {"Tomcat6.EXE", true}, {"TOMCAT6.EXE", true},
               {"tomcat6.exe ", false}, {"tomcat7.exe", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsWatchedProcessName(c.baseName, "tomcat6.exe"), c.watched) << c.baseName;
}

}  // namespace
