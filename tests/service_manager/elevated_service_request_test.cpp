/*
 * Checks that a process started with administrator rights carries out just a start or stop of a
 * service that belongs to its own installation. The arguments go into RunElevatedServiceCommand,
 * which learns the service's command line, the program file behind it and the copy's folder from a
 * fake installation, and makes its request to a fake service control. Exit code and recorded calls
 * are checked together, because a refusal must also leave no request behind. The last tests cover
 * recognising such a command line and building its parameter text.
 */
#include "elevated_service_request.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fake_service_control.h"

namespace {

using Arguments = std::vector<std::string>;

// The installation as the elevated copy sees it: services with their
// command lines, the files that exist (by lower-case path, each with its
// long form), and the copy's own folder.
class FakeInstalledService : public InstalledServicePort {
 public:
  // Keyed by the exact service name, unlike the files: "Tomcat7 " with a trailing space finds
  // nothing here.
  std::map<std::string, std::string> commandLines;
  std::map<std::string, std::string> files;
  std::string ownFolder = "C:\\Program Files\\Vellumo";

  // nullopt means that there is no such service; a service registered with an empty command line
  // gives an empty string instead.
  std::optional<std::string> ServiceCommandLine(const std::string& serviceName) override {
    const auto found = commandLines.find(serviceName);
    if (found == commandLines.end()) return std::nullopt;
    return found->second;
  }
  // Compares without regard to letter case but takes the path as spelled: it adds no extension and
  // resolves no "..". Code under test that wants "t.exe" for "t" has to ask for it. The cast to
  // unsigned char is needed because tolower is undefined for negative char values.
  std::optional<std::string> ExistingFile(const std::string& path) override {
    std::string key = path;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = files.find(key);
    if (found == files.end()) return std::nullopt;
    return found->second;
  }
  std::string OwnFolder() override { return ownFolder; }

  // Must fold the key exactly as ExistingFile does, or the file is never found. The value keeps
  // the spelling given here.
  void AddFile(const std::string& path) {
    std::string key = path;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    files[key] = path;
  }
};

const char kTomcat[] = "C:\\Program Files\\Vellumo\\apache-tomcat-7.0.32\\bin\\tomcat7.exe";

class ElevatedCommand : public ::testing::Test {
 protected:
  // A service that passes every check: its quoted program exists and lies below ownFolder. A test
  // can then spoil one thing and know what caused the refusal.
  void SetUp() override {
    system.AddFile(kTomcat);
    system.commandLines["Tomcat7"] = std::string("\"") + kTomcat + "\" //RS//Tomcat7";
  }
  // Uses the fixture's shared fakes, so calls add up over several runs. Tests that need one call
  // list per case pass a fresh service control instead.
  unsigned long Run(const Arguments& arguments) { return RunElevatedServiceCommand(arguments, system, services); }

  FakeInstalledService system;
  FakeServiceControl services;
};

// Nothing of the user's settings is asked: the copy runs as whichever
// administrator approved the prompt, whose own settings hold no service.
TEST_F(ElevatedCommand, MakesTheNamedRequestForTheInstallationsServiceAndEndsWithItsAnswer) {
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
    // Both operations get the same answer, so the exit code cannot tell which one was requested;
    // the check of the recorded call does that.
    fresh.startAnswer = fresh.stopAnswer = c.answer;
    EXPECT_EQ(RunElevatedServiceCommand(c.arguments, system, fresh), c.exitCode) << c.call;
    EXPECT_EQ(fresh.calls, std::vector<std::string>{c.call});
  }
}

// Anyone can start the program with any command line, and the copy runs with
// administrator rights: nothing but the two requests gets through.
TEST_F(ElevatedCommand, AnyOtherCommandLineIsRefusedWithoutARequest) {
  system.commandLines["tomcat7"] = system.commandLines["Tomcat7"];
  // Each entry departs from the accepted form {switch, "start" or "stop", service name} in one
  // respect: the name, the letter case or wording of the operation, the number of arguments, or
  // the missing switch. The name of kMaxServiceNameLength + 1 characters is the shortest one that
  // is too long.
  const Arguments forged[] = {
      {"--elevated-service", "stop", "Tomcat7 "},
      {"--elevated-service", "stop", ""},
      {"--elevated-service", "stop", "Tomcat\\7"},
      {"--elevated-service", "stop", "Tomcat\"7"},
      {"--elevated-service", "stop", std::string(kMaxServiceNameLength + 1, 's')},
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
  // Checked once after the loop: the eleven runs share this fake, so a single request from any of
  // them would show.
  EXPECT_TRUE(services.calls.empty());
}

// A service counts as the installation's only when the program that the
// service control manager runs for it lies below the copy's own folder.
TEST_F(ElevatedCommand, OnlyAServiceWhoseProgramLiesBelowTheCopysFolderIsStartedOrStopped) {
  const std::string folder = "C:\\Program Files\\Vellumo";
  // Two kinds of rule meet here. The program must be found as Windows would find it: for an
  // unquoted line, "C:\Program.exe" comes before "C:\Program Files\...". Then its resolved path
  // must lie below the folder at a backslash boundary: a plain prefix test would accept
  // "C:\Program Files\Vellumo2\t.exe", and without resolving "..", "Vellumo\..\Other\t.exe" would
  // pass although it means "C:\Program Files\Other\t.exe".
  struct Case {
    const char* what;
    const char* commandLine;  // nullptr: no such service
    std::vector<std::string> files;
    bool accepted;
  } cases[] = {
      {"quoted", "\"C:\\Program Files\\Vellumo\\bin\\t.exe\"", {"C:\\Program Files\\Vellumo\\bin\\t.exe"}, true},
      {"quoted with arguments", "\"C:\\Program Files\\Vellumo\\bin\\t.exe\" //RS//T -x \"a b\"",
       {"C:\\Program Files\\Vellumo\\bin\\t.exe"}, true},
      {"quoted, extension added", "\"C:\\Program Files\\Vellumo\\bin\\t\" a", {"C:\\Program Files\\Vellumo\\bin\\t.exe"},
       true},
      {"unquoted with arguments, the first existing prefix runs",
       "C:\\Program Files\\Vellumo\\bin\\t.exe //RS//T", {"C:\\Program Files\\Vellumo\\bin\\t.exe"}, true},
      {"unquoted, and C:\\Program.exe exists: that is what runs", "C:\\Program Files\\Vellumo\\bin\\t.exe",
       {"C:\\Program.exe", "C:\\Program Files\\Vellumo\\bin\\t.exe"}, false},
      {"unquoted, only the whole line names a file", "  C:\\Program Files\\Vellumo\\my server\\t.exe",
       {"C:\\Program Files\\Vellumo\\my server\\t.exe"}, true},
      {"letter case", "\"c:\\PROGRAM FILES\\vellumo\\BIN\\T.EXE\"", {"c:\\PROGRAM FILES\\vellumo\\BIN\\T.EXE"}, true},
      {"sibling folder sharing the prefix", "\"C:\\Program Files\\Vellumo2\\t.exe\"",
       {"C:\\Program Files\\Vellumo2\\t.exe"}, false},
      {"climbing out with ..", "\"C:\\Program Files\\Vellumo\\..\\Other\\t.exe\"",
       {"C:\\Program Files\\Vellumo\\..\\Other\\t.exe"}, false},
      {".. that stays inside", "\"C:\\Program Files\\Vellumo\\x\\..\\bin\\t.exe\"",
       {"C:\\Program Files\\Vellumo\\x\\..\\bin\\t.exe"}, true},
      {"on a share", "\"\\\\server\\share\\Program Files\\Vellumo\\t.exe\"",
       {"\\\\server\\share\\Program Files\\Vellumo\\t.exe"}, false},
      {"literal prefix", "\"\\\\?\\C:\\Program Files\\Vellumo\\t.exe\"", {"\\\\?\\C:\\Program Files\\Vellumo\\t.exe"},
       true},
      {"the copy's folder itself named as a file", "\"C:\\Program Files\\Vellumo\"", {"C:\\Program Files\\Vellumo.exe"},
       false},
      {"binary elsewhere", "C:\\Windows\\System32\\spoolsv.exe", {"C:\\Windows\\System32\\spoolsv.exe"}, false},
      {"binary that does not exist", "\"C:\\Program Files\\Vellumo\\bin\\gone.exe\"", {}, false},
      {"unclosed quote", "\"C:\\Program Files\\Vellumo\\bin\\t.exe", {"C:\\Program Files\\Vellumo\\bin\\t.exe"}, false},
      {"empty command line", "", {}, false},
      {"no such service", nullptr, {"C:\\Program Files\\Vellumo\\bin\\t.exe"}, false},
  };
  for (const Case& c : cases) {
    FakeInstalledService installation;
    installation.ownFolder = folder;
    for (const std::string& file : c.files) installation.AddFile(file);
    // A null command line adds no entry, so the lookup reports a missing service; the empty
    // command line is still registered as one.
    if (c.commandLine) installation.commandLines["Svc"] = c.commandLine;
    FakeServiceControl fresh;
    EXPECT_EQ(RunElevatedServiceCommand({"--elevated-service", "stop", "Svc"}, installation, fresh),
              c.accepted ? kElevatedRequestAccepted : kElevatedCommandRefused)
        << c.what;
    // The exit code alone would not show a stop request that was made before the refusal.
    EXPECT_EQ(fresh.calls.size(), c.accepted ? 1u : 0u) << c.what;
  }
}

// Service and program are the valid ones from SetUp, so the refusal comes from the folder alone.
TEST_F(ElevatedCommand, ACopyWhoseOwnFolderIsUnknownRefuses) {
  system.ownFolder = "";
  EXPECT_EQ(Run({"--elevated-service", "start", "Tomcat7"}), kElevatedCommandRefused);
  EXPECT_TRUE(services.calls.empty());
}

// Recognition looks at the first argument and nothing more. The switch on its own counts as an
// elevated copy here, and RunElevatedServiceCommand then refuses it, so a malformed command does
// not fall through to a normal start.
TEST(ElevatedServiceCommandLine, OnlyTheSwitchFirstMakesAnElevatedCopy) {
  EXPECT_TRUE(IsElevatedServiceCommand({"--elevated-service", "anything"}));
  EXPECT_TRUE(IsElevatedServiceCommand({"--elevated-service"}));
  EXPECT_FALSE(IsElevatedServiceCommand({}));
  EXPECT_FALSE(IsElevatedServiceCommand({"loadgui", "--elevated-service"}));
  EXPECT_FALSE(IsElevatedServiceCommand({"D:\\forms\\sales.qzt"}));
}

// The quotes keep a name such as "Vellumo Tomcat" one argument. Without them it would arrive as
// two, and a command line with four arguments is refused.
TEST(ElevatedServiceCommandLine, NamesTheRequestAndQuotesTheServiceOrGivesNothing) {
  EXPECT_EQ(ElevatedServiceParameters(ServiceOperation::Start, "Tomcat7"), "--elevated-service start \"Tomcat7\"");
  EXPECT_EQ(ElevatedServiceParameters(ServiceOperation::Stop, "Vellumo Tomcat"),
            "--elevated-service stop \"Vellumo Tomcat\"");
  // These names cannot be carried in the quoted form: a quote would end the argument early, and a
  // trailing backslash would escape the closing quote. They give empty text instead of a command
  // line that reads differently on the other side.
  for (const std::string& name : {std::string(), std::string(kMaxServiceNameLength + 1, 's'), std::string("a\"b"),
                                  std::string("a\\")})
    EXPECT_EQ(ElevatedServiceParameters(ServiceOperation::Start, name), "") << name;
}

}  // namespace
