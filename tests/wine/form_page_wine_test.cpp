// The form windows of VellumoAppServiceSetup.exe with documents: the test
// browser control stands in for the web-browser control in the prefix, loads
// described pages and logs what the program did to them. The program is
// driven as the browser toolbar drives it, over the stand-in server's
// installation.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "service_manager_program.h"
#include "stand_in_control.h"
#include "test_browser_control.h"
#include "wine_test_support.h"

namespace {

constexpr WPARAM kCmdExit = 32774;
const char kProduct[] = "维测表单";
const char kScriptErrorHandler[] =
    "insert HTML afterBegin &#xa0;<SCRIPT For='window' Event='onerror'>var noOp = null;</SCRIPT>";

class FormPageProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(browser.Registered());
    stand_in::InstallOptions options;
    options.productName = kProduct;
    server = std::make_unique<stand_in::StandInInstallation>(options);
    ASSERT_TRUE(server->Ready());
  }
  void TearDown() override {
    manager.reset();
    server.reset();
  }

  void StartManager() {
    manager = std::make_unique<ManagerProcess>("", server->Folder());
    ASSERT_TRUE(manager->Started());
    ASSERT_TRUE(WaitFor([&] { return (mainWindow = FindWindowA(nullptr, Title().c_str())) != nullptr; }));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(mainWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
  }
  // Ends the program through its tray menu's exit command; the control's
  // last log line then tells how many of its objects were left.
  void ExitManager() {
    PostMessageA(mainWindow, WM_COMMAND, kCmdExit, 0);
    ASSERT_TRUE(manager->Ended(10000));
    EXPECT_EQ(manager->ExitCode(), 0u);
    const auto lines = browser.LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "live objects 0") << browser.Log();
  }

  std::string Title() const { return std::string(kProduct) + "服务管理器"; }
  std::string Address(const std::string& page) const {
    return server->BaseUrl() + "/vellumo/html/form/" + page + ";jsessionid=standin-session";
  }

  // Runs the test toolbar with `arguments` to its end; its result line.
  std::string RunToolbar(const std::string& arguments) {
    const std::string result = scratch.File("toolbar" + std::to_string(++toolbarRuns) + ".txt");
    ProgramProcess toolbar(VELLUMO_TEST_TOOLBAR_EXE,
                           "--title \"" + Title() + "\" --out \"" + result + "\" " + arguments, server->Folder());
    if (!toolbar.Ended(20000)) return "<still running>";
    return stand_in::ReadWholeFile(result);
  }
  std::string SessionRefresh() { return RunToolbar("--message refresh --sender 1 --field JSESSIONID=standin-session"); }

  // The program's form windows with `caption`, shown or hidden.
  std::vector<HWND> FormWindows(const std::string& caption, bool visible) const {
    std::vector<HWND> found;
    for (HWND window : TopLevelWindows(manager->Id(), "", caption))
      if ((IsWindowVisible(window) != FALSE) == visible) found.push_back(window);
    return found;
  }
  HWND WaitForFormWindow(const std::string& caption, bool visible) const {
    HWND found = nullptr;
    WaitFor([&] {
      const auto windows = FormWindows(caption, visible);
      found = windows.size() == 1 ? windows[0] : nullptr;
      return found != nullptr;
    });
    return found;
  }

  TestBrowserControl browser;
  WineTempFolder scratch;
  SavedUserKey productKey{stand_in::kServiceManagerKey};
  std::unique_ptr<stand_in::StandInInstallation> server;
  std::unique_ptr<ManagerProcess> manager;
  HWND mainWindow = nullptr;
  int toolbarRuns = 0;
};

TEST_F(FormPageProgram, AddRecordWindowLoadsItsAddressWithTheSessionAndLeavesNothingBehind) {
  browser.SetPages("page addRecordNormal.jsp\ntitle 添加记录\nelement INPUT fieldA\n");
  StartManager();
  EXPECT_EQ(RunToolbar("--message add --sender 5 --field \"a=1; JSESSIONID=standin-session\""), "result 1\r\n");

  HWND shown = WaitForFormWindow("添加数据", true);
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(WaitForFormWindow("添加数据", false), nullptr);  // the next one, preloaded
  const std::string b = TestBrowserControl::PrefixOf(shown);
  const std::string address = Address("addRecordNormal.jsp");
  EXPECT_TRUE(browser.WaitForLog(b + "complete " + address)) << browser.Log();
  EXPECT_TRUE(browser.Logged(b + "navigate " + address + " frame _parent")) << browser.Log();
  EXPECT_TRUE(browser.WaitForLog(b + kScriptErrorHandler)) << browser.Log();

  ExitManager();
}

}  // namespace
