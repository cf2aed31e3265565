// Tests of the memory watchdog: the idle check and the walk of the process
// list that trims the server's processes.
#include "server_idle.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fake_processes.h"
#include "fake_registry.h"
#include "log_activity.h"
#include "temp_folder.h"

namespace {

// Writes a time in the layout the log reading compares, in local time, because the threshold it is
// held against is local too.
std::string Stamp(std::time_t time) {
  char text[32];
  std::tm local{};
  localtime_r(&time, &local);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Sets up an install folder in a temporary directory, with the registry's Path pointing to it. The
// current time is read once into now, so the log's file name, the stamps in it and the clock
// handed to the check all derive from the same second.
class Watchdog : public ::testing::Test {
 protected:
  void SetUp() override { registry.SetString("SOFTWARE\\VellumoAppStore", "Path", folder.Path()); }
  void WriteTodaysLog(const std::string& content) {
    folder.Write("apache-tomcat-7.0.32/logs/catalina." + LogTimesAt(now).today + ".log", content);
  }
  const std::vector<std::uint32_t> kBoth{8, 16};
  TempFolder folder;
  FakeRegistry registry;
  // Members are built in the order of declaration, so registry has to stand before settings, which
  // is constructed from it. Path is written afterwards, in SetUp, so it has to be looked up when
  // the check asks for it.
  ProductSettings settings{registry, ServiceManagerConstants()};
  // The server's two processes, 64-bit ones whose modules a 32-bit program
  // cannot read, beside another program.
  FakeProcesses Server() {
    FakeProcesses server;
    server.processes[8] = {"C:\\Vellumo\\jre\\bin\\Tomcat6.exe", std::nullopt};
    server.processes[12] = {"C:\\Windows\\explorer.exe", std::nullopt};
    server.processes[16] = {"C:\\Vellumo\\servicesetup.exe", std::nullopt};
    return server;
  }
  FakeProcesses processes = Server();
  std::time_t now = std::time(nullptr);
  // The clock captures the fixture and reads now at each call, so it must not outlive the test.
  LocalClock Clock() const {
    return [this] { return now; };
  }
};

TEST_F(Watchdog, ActiveServerIsLeftAlone) {
  // A stamp 300 seconds old lies well within the half hour that counts as activity. The processes
  // must then not even be opened to ask for their names.
  WriteTodaysLog(Stamp(now - 300) + " org.apache.catalina.core.StandardContext reload\n");
  CheckServerIdle(settings, processes, Clock());
  EXPECT_TRUE(processes.opened.empty());
}

TEST_F(Watchdog, IdleServerHasBothProcessesTrimmedInOrder) {
  // An hour is beyond the half-hour threshold, so this line does not count as activity although it
  // is in today's log.
  WriteTodaysLog(Stamp(now - 3600) + " org.apache.catalina.startup.Catalina start\n");
  CheckServerIdle(settings, processes, Clock());
  EXPECT_EQ(processes.trimmed, kBoth);
  EXPECT_TRUE(processes.open.empty()) << "every process closed again";
}

TEST_F(Watchdog, MissingLogOrUnsetPathCountsAsIdle) {
  CheckServerIdle(settings, processes, Clock());
  EXPECT_EQ(processes.trimmed, kBoth);
  // Without a Path value the folder reads "0", which leads to a log that does not exist. The
  // outcome is the same as for a missing file: the server counts as idle and is trimmed.
  FakeRegistry empty;
  FakeProcesses other = Server();
  CheckServerIdle(ProductSettings(empty, ServiceManagerConstants()), other, Clock());
  EXPECT_EQ(other.trimmed, kBoth);
}

// The whole base name must match apart from its case; a trailing blank is not stripped.
TEST(WatchedProcessName, ComparedInLowerCase) {
  struct Case {
    const char* baseName;
    bool watched;
  } cases[] = {{"tomcat6.exe", true}, {"Tomcat6.EXE", true}, {"TOMCAT6.EXE", true},
               {"tomcat6.exe ", false}, {"tomcat7.exe", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsWatchedProcessName(c.baseName, "tomcat6.exe"), c.watched) << c.baseName;
}

// What the walk makes of each kind of process, looking for "tomcat6.exe".
struct TrimCase {
  const char* name;
  FakeProcesses::Process process;
  // False stands for a system that cannot answer the image name query at all, unlike a single
  // process whose image name is missing.
  bool imageNameQuery;
  bool trimmed;
};

// GoogleTest finds this function through the parameter's namespace and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const TrimCase& trim, std::ostream* out) { *out << trim.name; }

class TrimProcess : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimProcess, IsOpenedForTrimmingOnlyWhenItsNameMatches) {
  FakeProcesses processes;
  processes.imageNameQuery = GetParam().imageNameQuery;
  processes.processes[4] = GetParam().process;
  TrimProcessWorkingSets(processes, "tomcat6.exe");
  // The same list is expected for the opens with trim rights and for the trims, so a process with
  // another name must not be opened with those rights even briefly.
  const std::vector<std::uint32_t> expected =
      GetParam().trimmed ? std::vector<std::uint32_t>{4} : std::vector<std::uint32_t>{};
  EXPECT_EQ(processes.OpenedFor(ProcessAccess::Trim), expected);
  EXPECT_EQ(processes.trimmed, expected);
  EXPECT_TRUE(processes.open.empty()) << "every handle closed";
}

const std::string kDoubleByteWithBackslash = "昞";  // GBK 95 5C: its second byte is a "\"

// The image name has priority: "OtherImageName" is not trimmed although its module name would
// match, because the module name is asked only when the image name cannot be had. The part after
// the last separator is compared as a whole, so neither "mytomcat6.exe" nor a folder called
// "tomcat6.exe" matches.
INSTANTIATE_TEST_SUITE_P(
    Processes, TrimProcess,
    ::testing::Values(
        // A 64-bit server seen from the 32-bit program: no module list, but the image name.
        TrimCase{"ModuleQueryFailsImageNameAnswers", {"C:\\Program Files\\Tomcat\\TOMCAT6.EXE", std::nullopt}, true, true},
        TrimCase{"ImageNameWithoutFolder", {"tomcat6.exe", std::nullopt}, true, true},
        TrimCase{"ImageNameWithSlashes", {"C:/srv/tomcat6.exe", std::nullopt}, true, true},
        TrimCase{"OtherImageName", {"C:\\Windows\\explorer.exe", "tomcat6.exe"}, true, false},
        TrimCase{"NameOnlyEndsInIt", {"C:\\bin\\mytomcat6.exe", std::nullopt}, true, false},
        TrimCase{"FolderOfThatName", {"C:\\tomcat6.exe\\java.exe", std::nullopt}, true, false},
        // A double-byte character's "\" byte is no separator.
        TrimCase{"DoubleByteCharacterBeforeTheName", {"D:\\" + kDoubleByteWithBackslash + "tomcat6.exe", std::nullopt}, true, false},
        TrimCase{"DoubleByteFolder", {"D:\\" + kDoubleByteWithBackslash + "\\tomcat6.exe", std::nullopt}, true, true},
        // The image name fails: the module name decides.
        TrimCase{"ImageNameFailsModuleAnswers", {std::nullopt, "Tomcat6.exe"}, true, true},
        TrimCase{"SystemWithoutImageNames", {"C:\\Windows\\explorer.exe", "tomcat6.exe"}, false, true},
        TrimCase{"NoNameAtAll", {std::nullopt, std::nullopt}, true, false},
        TrimCase{"CannotBeOpened", {"C:\\tomcat6.exe", "tomcat6.exe", false}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrimProcessWorkingSets, WalksTheListOnTheDebugOutputAndAsksOnlyTheRightsItNeeds) {
  FakeProcesses processes;
  // The "kill" line is expected for this process even though its trim is refused, so that line
  // reports the attempt and not its success.
  processes.processes[8] = {"C:\\jre\\Tomcat6.exe", std::nullopt, true, true};  // the trim is refused
  processes.processes[12] = {std::nullopt, "svchost.exe"};
  processes.processes[20] = {std::nullopt, std::nullopt, false};
  // This one can be opened for its name but not for trimming, so its name is printed first and the
  // failed open follows.
  processes.processes[24] = {"tomcat6.exe", std::nullopt, true, false, true};
  TrimProcessWorkingSets(processes, "tomcat6.exe");
  // The privilege is requested once for the whole walk, not once per process.
  EXPECT_EQ(processes.privilegeCalls, 1);
  EXPECT_EQ(processes.debug,
            "EnumProcesses Count(4).\n"
            "EnumProcesses (8).\r\nTomcat6.exe\r\nTomcat6.exe kill \r\n"
            "EnumProcesses (12).\r\nsvchost.exe\r\n"
            "EnumProcesses (20).\r\nOpenProcess failed (5).\r\n"
            "EnumProcesses (24).\r\ntomcat6.exe\r\nOpenProcess failed (5).\r\n");
  using A = ProcessAccess;
  // Refused opens are recorded too. Process 12 has no image name, so its modules are read, and it
  // gets no trim open because "svchost.exe" does not match. Process 20 refuses both ways of asking
  // for its name, yet the output above shows one failure line for it. Processes 8 and 24 answer
  // with their image name, so their modules are not read.
  EXPECT_EQ(processes.opened, (std::vector<std::pair<std::uint32_t, A>>{{8, A::QueryImageName},
                                                                        {8, A::Trim},
                                                                        {12, A::QueryImageName},
                                                                        {12, A::ReadModules},
                                                                        {20, A::QueryImageName},
                                                                        {20, A::ReadModules},
                                                                        {24, A::QueryImageName},
                                                                        {24, A::Trim}}));
  EXPECT_TRUE(processes.open.empty());
}

TEST(TrimProcessWorkingSets, AListThatCannotBeHadEndsTheWalkOnTheDebugOutput) {
  FakeProcesses processes;
  processes.processes[8] = {"tomcat6.exe", std::nullopt};
  // The list holds a process that would match, so an empty record of opens shows that the walk
  // stopped at the error.
  processes.enumError = 5;
  TrimProcessWorkingSets(processes, "tomcat6.exe");
  EXPECT_EQ(processes.debug, "EnumProcesses failed (5).\n");
  EXPECT_TRUE(processes.opened.empty());
}

}  // namespace
