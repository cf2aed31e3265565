// The service manager's window against a real service under Wine: the
// stand-in application server started and stopped from the buttons, the
// status poll, start at logon and the preference commands, the updater.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "keyboard_input.h"
#include "service_manager_program.h"
#include "stand_in_control.h"
#include "wine_test_support.h"

namespace {

const char kProductKey[] = "SOFTWARE\\VellumoAppStore";
const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::string kProduct = "维测商店";

std::string UserString(const std::string& path, const std::string& name) {
  char data[512] = {};
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS)
    return "<none>";
  return data;
}

class ManagerWithService : public ::testing::Test {
 protected:
  void SetUp() override { SetEnvironmentVariableA("VELLUMO_IEXPLORE_LOG", nullptr); }

  void Install(const std::string& extraArguments = "") {
    stand_in::InstallOptions options;
    options.productName = kProduct;
    options.extraArguments = extraArguments;
    server = std::make_unique<stand_in::StandInInstallation>(options);
    ASSERT_TRUE(server->Ready());
    ASSERT_TRUE(server->Install());
    SetUserString(kProductKey, "tip", "0");
  }
  void StartServer() {
    ASSERT_TRUE(server->Start());
    ASSERT_TRUE(server->WaitForState(SERVICE_RUNNING, 10000));
  }
  void StartManager() {
    manager = std::make_unique<ManagerProcess>("loadgui", server->Folder());
    ASSERT_TRUE(manager->Started());
    ASSERT_TRUE(WaitFor([&] {
      const auto found = TopLevelWindows(manager->Id(), "", kProduct + "服务管理器");
      window = found.empty() ? nullptr : found.front();
      return window != nullptr && IsWindowVisible(window);
    }));
  }

  std::string Status() const { return TextOf(GetDlgItem(window, 1011)); }
  bool ShowsStatus(const std::string& suffix, DWORD timeoutMs = 15000) const {
    return WaitFor([&] { return Status() == kProduct + suffix; }, timeoutMs);
  }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
  void Click(int id) const { PostMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0); }
  // The window answers within a second: it is not blocked.
  bool Answers() const {
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored) != 0;
  }
  HANDLE Picture() const {
    return reinterpret_cast<HANDLE>(SendDlgItemMessageA(window, 1010, STM_GETIMAGE, IMAGE_BITMAP, 0));
  }

  SavedUserKey productKey{kProductKey};
  SavedUserKey runKey{kRunKey};
  std::unique_ptr<stand_in::StandInInstallation> server;
  std::unique_ptr<ManagerProcess> manager;  // ends before the server goes
  HWND window = nullptr;
};

TEST_F(ManagerWithService, ButtonsStartAndStopTheServiceAndTheDisplayFollows) {
  Install("--start-delay=2500");
  StartManager();
  ASSERT_TRUE(ShowsStatus("服务已停止。"));
  EXPECT_TRUE(Enabled(1008));
  EXPECT_FALSE(Enabled(1009));
  const HANDLE stoppedPicture = Picture();

  Click(1008);
  ASSERT_TRUE(ShowsStatus("服务启动中...", 5000));
  EXPECT_FALSE(Enabled(1008));
  EXPECT_FALSE(Enabled(1009));
  EXPECT_TRUE(Answers());  // the window keeps answering while the service starts
  ASSERT_TRUE(ShowsStatus("服务已启动。"));
  EXPECT_EQ(server->QueryState(), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_FALSE(Enabled(1008));
  EXPECT_TRUE(Enabled(1009));
  EXPECT_NE(Picture(), stoppedPicture);

  Click(1009);
  ASSERT_TRUE(ShowsStatus("服务已停止。"));
  EXPECT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));  // stop pending already shows stopped
  EXPECT_TRUE(Enabled(1008));
  EXPECT_FALSE(Enabled(1009));
  EXPECT_EQ(Picture(), stoppedPicture);
}

// The keyboard: Enter on the focused kit button starts or stops the service
// instead of hiding the window (the dialog's default command).
TEST_F(ManagerWithService, EnterOnTheFocusedButtonStartsAndStopsTheServiceAndTheWindowStays) {
  Install();
  StartManager();
  ASSERT_TRUE(ShowsStatus("服务已停止。"));
  ASSERT_TRUE(TabTo(window, 1008)) << "focus on " << GetDlgCtrlID(FocusedControl(window));
  PressKey(window, VK_RETURN);
  ASSERT_TRUE(ShowsStatus("服务已启动。")) << Status();
  EXPECT_EQ(server->QueryState(), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_TRUE(IsWindowVisible(window));

  ASSERT_TRUE(TabTo(window, 1009)) << "focus on " << GetDlgCtrlID(FocusedControl(window));
  PressKey(window, VK_RETURN);
  ASSERT_TRUE(ShowsStatus("服务已停止。")) << Status();
  EXPECT_TRUE(server->WaitForState(SERVICE_STOPPED, 5000));
  EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(ManagerWithService, PollShowsAServiceStartedElsewhereAndARefusedStopFails) {
  Install("--stop=not-accepted");
  StartManager();
  ASSERT_TRUE(ShowsStatus("服务已停止。"));
  StartServer();
  ASSERT_TRUE(ShowsStatus("服务已启动。", 8000));  // timer 1, every five seconds

  Click(1009);
  ASSERT_TRUE(ShowsStatus("服务停止中...", 5000));
  EXPECT_TRUE(Answers());
  // Refused: ten waits of a second, then the stop counts as failed.
  ASSERT_TRUE(ShowsStatus("服务停止失败！", 20000));
  EXPECT_FALSE(Enabled(1008));
  EXPECT_TRUE(Enabled(1009));
  EXPECT_EQ(server->QueryState(), static_cast<DWORD>(SERVICE_RUNNING));
}

TEST_F(ManagerWithService, LogonBoxWritesTheRunValueAndPreferenceCommandsTheirFlags) {
  Install();
  RegDeleteKeyValueA(HKEY_CURRENT_USER, kRunKey, "VellumoAppStoreAuto");
  StartManager();
  EXPECT_EQ(SendDlgItemMessageA(window, 1012, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  std::string program = server->Folder() + "\\VellumoAppServiceSetup.exe";
  if (program.find(' ') != std::string::npos) program = "\"" + program + "\"";

  SendMessageA(GetDlgItem(window, 1012), BM_CLICK, 0, 0);
  EXPECT_EQ(UserString(kRunKey, "VellumoAppStoreAuto"), program);
  SendMessageA(GetDlgItem(window, 1012), BM_CLICK, 0, 0);
  EXPECT_EQ(UserString(kRunKey, "VellumoAppStoreAuto"), "");  // kept, empty

  // Any data ticks the box at the next show; hiding and showing never untick it.
  SetUserString(kRunKey, "VellumoAppStoreAuto", "C:\\other.exe");
  SendMessageA(window, WM_USER + 30, 0, 0);
  SendMessageA(window, WM_USER + 30, 0, 0);
  EXPECT_EQ(SendDlgItemMessageA(window, 1012, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(UserString(kRunKey, "VellumoAppStoreAuto"), "C:\\other.exe");

  struct Command {
    WPARAM id;
    const char* name;
    const char* value;
  } commands[] = {{32771, "autoflag", "1"}, {32772, "autoflag", "0"}, {32785, "showdlg", "1"}, {32786, "showdlg", "0"}};
  for (const Command& command : commands) {
    SendMessageA(window, WM_COMMAND, command.id, 0);
    EXPECT_EQ(UserString(kProductKey, command.name), command.value) << command.id;
  }
}

TEST_F(ManagerWithService, MemoryBoxIsOnAtStartAndStoresItsState) {
  Install();
  StartManager();
  EXPECT_EQ(SendDlgItemMessageA(window, 1019, BM_GETCHECK, 0, 0), BST_CHECKED);  // checkmem absent: on
  EXPECT_EQ(UserString(kProductKey, "checkmem"), "1");
  SendMessageA(GetDlgItem(window, 1019), BM_CLICK, 0, 0);
  EXPECT_EQ(UserString(kProductKey, "checkmem"), "0");
  SendMessageA(GetDlgItem(window, 1019), BM_CLICK, 0, 0);
  EXPECT_EQ(UserString(kProductKey, "checkmem"), "1");
}

// The copy that a denied start or stop runs elevated: started with its
// command line it makes that one request of the real service and ends with
// the answer, without touching the running window. It decides by the
// installation alone: the service's program lies below the copy's own folder
// (the user's AppServiceName is not read); a service elsewhere, one of
// Wine's own, and any other command line are refused.
TEST_F(ManagerWithService, ElevatedCopyStopsAndStartsTheInstallationsServiceAndRefusesAnyOther) {
  stand_in::InstallOptions options;
  options.productName = kProduct;
  options.exeCopyName = "tomcat7.exe";  // the service's program below the installation
  server = std::make_unique<stand_in::StandInInstallation>(options);
  ASSERT_TRUE(server->Ready());
  ASSERT_TRUE(server->Install());
  SetUserString(kProductKey, "tip", "0");
  const std::string installedCopy = server->Folder() + "\\VellumoAppServiceSetup.exe";
  ASSERT_TRUE(CopyFileA(WindowsPath(VELLUMO_MANAGER_EXE).c_str(), installedCopy.c_str(), FALSE));
  StartServer();
  StartManager();
  ASSERT_TRUE(ShowsStatus("服务已启动。"));
  RegDeleteKeyValueA(HKEY_CURRENT_USER, kProductKey, "AppServiceName");
  const std::string name = server->ServiceName();
  const auto runCopy = [&](const std::string& arguments, const std::string& exe) {
    ProgramProcess copy(exe, arguments, server->Folder());
    EXPECT_TRUE(copy.Started());
    EXPECT_TRUE(copy.Ended()) << arguments;
    return copy.ExitCode();
  };

  EXPECT_EQ(runCopy("--elevated-service stop \"" + name + "\"", installedCopy), 0u);
  EXPECT_TRUE(server->WaitForState(SERVICE_STOPPED, 10000));
  EXPECT_EQ(runCopy("--elevated-service start \"" + name + "\"", installedCopy), 0u);
  EXPECT_TRUE(server->WaitForState(SERVICE_RUNNING, 10000));
  EXPECT_EQ(runCopy("--elevated-service start \"" + name + "\"", installedCopy), 1u) << "a running service refuses a start";

  const std::string forged[] = {"--elevated-service stop \"Spooler\"", "--elevated-service stop \"MSIServer\"",
                                "--elevated-service stop " + name + "x", "--elevated-service restart \"" + name + "\"",
                                "--elevated-service stop \"" + name + "\" extra"};
  for (const std::string& arguments : forged) EXPECT_EQ(runCopy(arguments, installedCopy), 2u) << arguments;
  EXPECT_EQ(runCopy("--elevated-service stop \"" + name + "\"", VELLUMO_MANAGER_EXE), 2u)
      << "a copy outside the installation's folder";
  Sleep(500);
  EXPECT_EQ(server->QueryState(), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_TRUE(IsWindowVisible(window)) << "no copy toggled the running window";
  EXPECT_EQ(TopLevelWindows(0, "", kProduct + "服务管理器").size(), 1u);
}

// The timed launch runs the updater as the user whatever its name; the tray
// item leaves the choice to the updater's manifest.
TEST_F(ManagerWithService, UpdaterRunsWithLoadmessageAsInvokerAfterStartAndPlainFromTheTray) {
  Install();
  ASSERT_TRUE(CopyFileA(WindowsPath(VELLUMO_IEXPLORE_RECORDER_EXE).c_str(),
                        (server->Folder() + "\\vellumoinstall.exe").c_str(), FALSE));
  const std::string log = server->Folder() + "\\iexplore.log";
  SetEnvironmentVariableA("VELLUMO_RECORD_VARIABLE", "__COMPAT_LAYER");
  const DWORD started = GetTickCount();
  StartManager();
  SetEnvironmentVariableA("VELLUMO_RECORD_VARIABLE", nullptr);
  ASSERT_TRUE(WaitFor([&] { return !stand_in::ReadWholeFile(log).empty(); }, 15000));
  EXPECT_GE(GetTickCount() - started, 4500u);
  const std::string timed = "loadmessage\t__COMPAT_LAYER=RunAsInvoker\r\n";
  EXPECT_EQ(stand_in::ReadWholeFile(log), timed);

  ChooseTrayMenuItem(window, *manager, 3);  // 检查更新
  ASSERT_TRUE(WaitFor([&] { return stand_in::ReadWholeFile(log).size() > timed.size(); }, 10000));
  EXPECT_EQ(stand_in::ReadWholeFile(log), timed + "\t__COMPAT_LAYER=(unset)\r\n");
}

}  // namespace
