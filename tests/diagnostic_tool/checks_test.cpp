// Tests of the check sequence: the lines it writes for a running and a
// stopped service and for the test page's answers, and what it asks.
#include "checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "check_lines.h"
#include "fake_diagnostic_facts.h"
#include "fake_internet.h"
#include "fake_registry.h"
#include "temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Runs the whole check sequence against a real settings file in a temporary folder, with fakes for
// the registry, the services, the network and the port's owner. The page under test is a recorder
// that turns each call into one string, so a single vector shows both the texts and their order.
// The fixture fills the registry and the settings file first; a test then sets the fakes' answers,
// runs the checks and compares the events with what the fakes were asked. The table-driven part
// looks only at the lines added after the last separator.
const char kSystemConfig[] = "apache-tomcat-6.0.16/webapps/vellumo/WEB-INF/classes/system.config";

class RecordingPage : public CheckPage {
 public:
  void AppendCheckLine(const std::string& text) override { events.push_back(text); }
  // The animation calls go into the same vector as the text lines, so a stop that came before the
  // last line would fail the comparison.
  void StartBusyAnimation(const std::string& gifPath) override { events.push_back("start " + gifPath); }
  void StopBusyAnimation() override { events.push_back("stop"); }
  Lines events;
};

class ChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings object is built before this runs, so these values count only because it reads
    // the registry when asked, not in its constructor.
    registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
    registry.SetString("SOFTWARE\\Vellumo", "AppServiceName", "VellumoTomcat");
    folder.Write(kSystemConfig,
                 "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8087\r\nproductName=产品\r\n");
  }

  Lines Run() {
    RecordingPage page;
    RunChecks(page, {settings, query, internet, portOwners, serviceFacts});
    return page.events;
  }

  std::string Gif() const {
    // Backslashes here, unlike kSystemConfig, because this must equal the path string the checks
    // pass to the page, character for character.
    return "start " + folder.Path() + "\\apache-tomcat-6.0.16\\webapps\\vellumo\\html\\image\\jindutiao.gif";
  }

  TempFolder folder;
  FakeRegistry registry;
  // Takes the registry by reference in its initialiser, so it has to stay declared after it. The
  // settings file is read again on each run, which the port test relies on when it rewrites the
  // file in a loop.
  ProductSettings settings{registry, ToolConstants()};
  // Answers with one settable flag and keeps the names asked for. Start and stop are refused
  // because the interface demands them, not because a test here uses them.
  class FakeServices : public ServiceControlPort {
   public:
    bool QueryServiceRunning(const std::string& name) override {
      queried.push_back(name);
      return running;
    }
    ServiceRequest StartNamedService(const std::string&) override { return ServiceRequest::Refused; }
    ServiceRequest StopNamedService(const std::string&) override { return ServiceRequest::Refused; }
    Lines queried;
    bool running = true;
  };
  FakeServices query;
  // Shorthands bound to the members of query, so query must be declared before them.
  Lines& queried = query.queried;
  bool& running = query.running;
  FakeInternet internet;
  FakePortOwner portOwners;
  FakeServiceFacts serviceFacts;
};

TEST_F(ChecksTest, RunningServiceAndStatusZeroGiveTheWholeLog) {
  // The line end belongs to the answer but not to the status: the log must show "0" and the
  // verdict for "0".
  internet.body = "0\r\n";
  EXPECT_EQ(Run(), (Lines{Gif(), "正在检测服务状态...", "产品服务状态正常！", kSeparatorLine,
                          "正在检测和服务器端的通讯状态...", "检测返回状态编号为:0",
                          "本地服务和服务器端通讯正常！", kSeparatorLine, "stop"}));
  EXPECT_EQ(queried, Lines{"VellumoTomcat"});
  ASSERT_EQ(internet.Named("OpenUrl").size(), 1u);
  // The address comes from localAddr and localPort in the settings file; 8087 is written out
  // because it is not 80.
  EXPECT_EQ(internet.Named("OpenUrl")[0].text, "http://127.0.0.1:8087/vellumo/html/testcon.jsp");
  EXPECT_EQ(internet.Named("OpenUrl")[0].more, "");
}

TEST_F(ChecksTest, StoppedServiceSkipsTheTestPage) {
  running = false;
  EXPECT_EQ(Run(), (Lines{Gif(), "正在检测服务状态...", "产品服务未能正常启动，请联系我们处理",
                          kSeparatorLine, "stop"}));
  // With the service down the log goes from the first separator straight to "stop", and no request
  // is made at all.
  EXPECT_TRUE(internet.Named("OpenUrl").empty());
}

TEST_F(ChecksTest, UnreachableTestPageIsStatusMinusTen) {
  internet.failing = {"OpenUrl"};
  const Lines lines = Run();
  // One start, two service lines and a separator, one line announcing the request, the status,
  // three verdict lines, a separator and "stop" make 11. The fakes' default facts add no
  // explanation, or the count would be higher.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[5], "检测返回状态编号为:-10");
  EXPECT_EQ(lines[6], "无法正常访问本地服务");
  EXPECT_EQ(lines[9], kSeparatorLine);
  EXPECT_EQ(lines[10], "stop");
}

TEST_F(ChecksTest, NoInstallationStillChecksAndStopsTheAnimation) {
  // With no Path in the registry the folder reads as "0", which is why the animation's path starts
  // with it, and the product name is empty, so the verdict starts without one.
  FakeRegistry empty;
  ProductSettings none(empty, ToolConstants());
  running = false;  // as the service control manager answers for an empty name
  RecordingPage page;
  RunChecks(page, {none, query, internet, portOwners, serviceFacts});
  EXPECT_EQ(page.events, (Lines{"start 0\\apache-tomcat-6.0.16\\webapps\\vellumo\\html\\image\\jindutiao.gif",
                                "正在检测服务状态...", "服务未能正常启动，请联系我们处理",
                                kSeparatorLine, "stop"}));
  // The service is still queried, by an empty name, rather than the check being skipped.
  EXPECT_EQ(queried, Lines{""});
}

// What a failed check adds after its own lines: the port's owner and, for
// an installed service that is not running, its exit code and start type.
struct ExplanationCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters and
  // digits.
  const char* name;
  bool running;
  const char* body;  // the test page's answer when the service runs
  PortOwner owner;
  ServiceFacts facts;
  Lines added;
};

// Adds the parameter through WithParamInterface because ChecksTest already brings the
// ::testing::Test base, which TestWithParam would bring a second time.
class CheckExplanationTest : public ChecksTest,
                             public ::testing::WithParamInterface<ExplanationCase> {};

// The lines after the check's last separator, before the animation stops.
Lines AddedLines(const Lines& events) {
  // Searching backwards finds the last separator, and base() then points just behind it. For {sep,
  // "a", "stop"} the range runs from "a" up to but not including "stop", giving {"a"}. Without a
  // separator it would start at the first event.
  const auto separator = std::find(events.rbegin(), events.rend(), kSeparatorLine);
  return Lines(separator.base(), events.end() - 1);
}

constexpr auto kInstalled = ServiceFacts::Kind::Installed;
// An answer that nobody listens, which earns a line of its own. A default PortOwner stands for a
// query that failed and adds nothing.
const PortOwner kNobody{PortOwner::Kind::Nobody, 0, ""};

TEST_P(CheckExplanationTest, AddsWhatHoldsThePortAndTheServiceFacts) {
  const ExplanationCase& c = GetParam();
  running = c.running;
  internet.body = c.body;
  portOwners.answer = c.owner;
  serviceFacts.answer = c.facts;
  const Lines events = Run();
  EXPECT_EQ(events.back(), "stop");
  EXPECT_EQ(AddedLines(events), c.added);
  // A running service whose trimmed answer is "0" is the one case with nothing to explain; then
  // neither fake may be asked.
  const bool explained = !c.running || TrimStatus(c.body) != "0";
  EXPECT_EQ(portOwners.asked, explained ? std::vector<std::uint16_t>{8087} : std::vector<std::uint16_t>{});
  // Exit code and start type matter only for a service that is down, so a running one with a bad
  // status asks for the port alone.
  EXPECT_EQ(serviceFacts.asked, c.running ? Lines{} : Lines{"VellumoTomcat"});
}

// The facts are listed as kind, state, start type and exit code. The exit code 3221225477 is above
// the signed 32-bit maximum of 2147483647, so it must be printed unsigned. State 3 still counts as
// not running, while a service found running by now, or a start type without a name, leaves the
// service line out.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckExplanationTest,
    ::testing::Values(
        ExplanationCase{"StoppedServicePortHeldByAnotherProgram", false, "",
                        {PortOwner::Kind::Process, 777, "nginx.exe"},
                        {kInstalled, kServiceStopped, kServiceDemandStart, 1},
                        {"端口 8087 正被 nginx.exe (PID 777) 占用", "服务上次退出代码: 1, 启动类型: 手动"}},
        ExplanationCase{"RunningServiceUnreachablePortHeldByTheServer", true, "-10",
                        {PortOwner::Kind::Process, 4242, "tomcat6.exe"},
                        {kInstalled, kServiceRunning, kServiceAutoStart, 0},
                        {"端口 8087 正被 tomcat6.exe (PID 4242) 占用"}},
        ExplanationCase{"RunningServiceUnknownStatusNobodyListening", true, "-100",
                        kNobody, {}, {"端口 8087 没有程序在监听"}},
        ExplanationCase{"StoppedServiceNobodyListeningDisabled", false, "",
                        kNobody,
                        {kInstalled, kServiceStopped, kServiceDisabled, 3221225477u},
                        {"端口 8087 没有程序在监听", "服务上次退出代码: 3221225477, 启动类型: 禁用"}},
        ExplanationCase{"StopPendingAutomaticServiceProgramNameUnreadable", false, "",
                        {PortOwner::Kind::Process, 4, ""}, {kInstalled, 3, kServiceAutoStart, 1067},
                        {"端口 8087 正被 未知程序 (PID 4) 占用", "服务上次退出代码: 1067, 启动类型: 自动"}},
        ExplanationCase{"BothQueriesFailing", false, "", {}, {}, {}},
        ExplanationCase{"ServiceNotInstalled", false, "", kNobody,
                        {ServiceFacts::Kind::NotInstalled, 0, 0, 0}, {"端口 8087 没有程序在监听"}},
        ExplanationCase{"ServiceRunningByNow", false, "", {},
                        {kInstalled, kServiceRunning, kServiceAutoStart, 0}, {}},
        ExplanationCase{"DriverStartTypeHasNoName", false, "", {},
                        {kInstalled, kServiceStopped, 1, 0}, {}},
        ExplanationCase{"StatusZeroExplainsNothing", true, "0\r\n",
                        {PortOwner::Kind::Process, 1, "x.exe"}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChecksTest, ServerPortThatIsNoPortIsNotAsked) {
  running = false;
  portOwners.answer = kNobody;
  // None of these is a plain decimal number from 1 to 65535: two lie just outside the range,
  // others carry a sign, a letter or a hex prefix, and one has six digits.
  for (const char* port : {"", "0", "65536", "99999", "80a", "+80", "0x50", "123456"}) {
    folder.Write(kSystemConfig, std::string("[vellumo]\r\nlocalPort=") + port + "\r\n");
    const Lines events = Run();
    // The separator directly before "stop" means that nothing was added, even though the fake
    // would have answered.
    EXPECT_EQ(events[events.size() - 2], kSeparatorLine) << port;
  }
  // The fake keeps its list over all runs, so this one check covers the whole loop and has to come
  // before the run with a valid port.
  EXPECT_TRUE(portOwners.asked.empty());
  // The highest port still accepted, which shows that the limit itself is included.
  folder.Write(kSystemConfig, "[vellumo]\r\nlocalPort=65535\r\n");
  EXPECT_EQ(AddedLines(Run()), Lines{"端口 65535 没有程序在监听"});
}

}  // namespace
