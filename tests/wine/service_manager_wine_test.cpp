// The service manager program under Wine: single instance, the pages it hands
// to "IEXPLORE" (recorded by a stand-in iexplore.exe), its window messages, the
// about box and the window texts. Every test lays out its own installation and
// kills the processes it started.
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "service_manager_program.h"
#include "wine_test_support.h"

namespace {

constexpr UINT kToggleWindow = WM_USER + 30;
constexpr UINT kOpenImport = WM_USER + 31;
constexpr WPARAM kCmdAbout = 32773;

const char kProductKey[] = "SOFTWARE\\VellumoAppStore";
const char kOverridesKey[] = "Software\\Wine\\DllOverrides";
const char kImportPage[] = "/vellumo/html/import/createformfromoutqzt.jsp?filename=";

// The recording stand-in takes the place of the system's iexplore.exe, where
// a 64-bit (system32) or 32-bit (syswow64) ShellExecuteA("IEXPLORE") finds it;
// Wine prefers its built-in program there unless told to load the file.
class RecorderInstallation {
 public:
  RecorderInstallation() : overrides(kOverridesKey) {
    char folder[MAX_PATH] = {};
#ifdef _WIN64
    GetSystemDirectoryA(folder, MAX_PATH);
#else
    if (GetSystemWow64DirectoryA(folder, MAX_PATH) == 0) GetSystemDirectoryA(folder, MAX_PATH);
#endif
    target = std::string(folder) + "\\iexplore.exe";
    backup = scratch.File("iexplore.original");
    CopyFileA(target.c_str(), backup.c_str(), FALSE);
    installed = CopyFileA(WindowsPath(VELLUMO_IEXPLORE_RECORDER_EXE).c_str(), target.c_str(), FALSE);
    SetUserString(kOverridesKey, "iexplore.exe", "native");
  }
  ~RecorderInstallation() { CopyFileA(backup.c_str(), target.c_str(), FALSE); }

  bool Installed() const { return installed != FALSE; }

 private:
  WineTempFolder scratch;
  SavedUserKey overrides;
  std::string target, backup;
  BOOL installed = FALSE;
};

// Where the program registers the browsers' capture host for the user.
std::string HostManifestFolder() {
  char localData[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localData);
  return std::string(localData) + "\\VellumoAppStore\\NativeMessagingHosts";
}

std::string DefaultValueOf(const std::string& path) {
  char value[MAX_PATH * 2] = {};
  LONG size = sizeof value;
  if (RegQueryValueA(HKEY_CURRENT_USER, path.c_str(), value, &size) != ERROR_SUCCESS) return "(none)";
  return value;
}

std::string FileText(const std::string& path) {
  std::string bytes;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// Items of a list box in another process. Wine hands LB_GETTEXT across
// processes unconverted, so the items are read as UTF-16 and made ANSI here.
std::vector<std::string> ListItems(HWND list) {
  std::vector<std::string> items;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index) {
    wchar_t wide[512] = {};
    if (SendMessageW(list, LB_GETTEXTLEN, index, 0) >= 512) continue;
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(wide));
    char narrow[1024] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    items.push_back(narrow);
  }
  return items;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

class ServiceManagerProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    recorder = new RecorderInstallation();
    productKey = new SavedUserKey(kProductKey);
  }
  static void TearDownTestSuite() {
    delete productKey;
    delete recorder;
  }

  void SetUp() override {
    ASSERT_TRUE(recorder->Installed());
    static int installation = 0;
    product = "维测商店" + std::to_string(++installation);
    port = std::to_string(PortNumber());
    SetUserString(kProductKey, "Path", install.Path());
    SetUserString(kProductKey, "AppServiceName", "VellumoWineTestNoSuchService");
    SetUserString(kProductKey, "tip", "0");
    SetEnvironmentVariableA("VELLUMO_IEXPLORE_LOG", install.File("iexplore.log").c_str());
    WriteSystemConfig(port);
    install.Write("apache-tomcat-7.0.32\\webapps\\vellumo\\WEB-INF\\classes\\service.config",
                  reinterpret_cast<const char*>(u8"1,表单服务,7.2.0\r\n2,流程服务,7.2.1\r\n"));
  }

  void WriteWebpageConfig(const std::string& stype) {
    install.Write("webpage.config", "[vellumo]\r\nproductName=" + product + "\r\nstype=" + stype +
                                        "\r\nversion=9.1.3\r\n");
  }
  void WriteSystemConfig(const std::string& localPort) {
    install.Write("apache-tomcat-7.0.32\\webapps\\vellumo\\WEB-INF\\classes\\system.config",
                  "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=" + localPort + "\r\n");
  }

  // The pages are only recorded, never fetched: any port number will do, and
  // each test gets its own so that a URL shows which installation it came from.
  static unsigned short PortNumber() {
    static unsigned short next = static_cast<unsigned short>(20000 + GetCurrentProcessId() % 20000);
    return next++;
  }

  std::string Title() const { return product + "服务管理器"; }
  std::string PageUrl(const std::string& path) const {
    return "http://localhost:" + port + path;
  }

  std::unique_ptr<ManagerProcess> Start(const std::string& arguments) {
    return std::make_unique<ManagerProcess>(arguments, install.Path());
  }

  // The window is being shown while it answers: its show handler talks to
  // the tray, another process, and takes other messages meanwhile.
  static bool BecomesVisible(HWND window) {
    return WaitFor([&] { return IsWindowVisible(window) != FALSE; }, 5000);
  }

  // The main window of a started instance, once its message loop answers.
  HWND MainWindowOf(const ManagerProcess& process) {
    HWND window = nullptr;
    WaitFor([&] {
      const std::vector<HWND> found = TopLevelWindows(process.Id(), "", Title());
      window = found.empty() ? nullptr : found.front();
      return window != nullptr;
    });
    DWORD_PTR ignored = 0;
    if (window) SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
    return window;
  }

  std::vector<std::string> Recorded() const { return Lines(install.Read("iexplore.log")); }
  std::vector<std::string> WaitForRecorded(std::size_t count) const {
    WaitFor([&] { return Recorded().size() >= count; }, 10000);
    return Recorded();
  }

  static RecorderInstallation* recorder;
  static SavedUserKey* productKey;
  WineTempFolder install;
  std::string product;
  std::string port;
};

RecorderInstallation* ServiceManagerProgram::recorder = nullptr;
SavedUserKey* ServiceManagerProgram::productKey = nullptr;

TEST_F(ServiceManagerProgram, FirstInstanceRegistersTheCaptureHostAndASecondTogglesIt) {
  const char* const browserKeys[] = {"Software\\Google\\Chrome\\NativeMessagingHosts\\com.vellumo.capture",
                                     "Software\\Microsoft\\Edge\\NativeMessagingHosts\\com.vellumo.capture",
                                     "Software\\Mozilla\\NativeMessagingHosts\\com.vellumo.capture"};
  std::vector<std::unique_ptr<SavedUserKey>> savedKeys;
  for (const char* key : browserKeys) savedKeys.push_back(std::make_unique<SavedUserKey>(key));
  const std::string chromium = HostManifestFolder() + "\\com.vellumo.capture.json";
  const std::string firefox = HostManifestFolder() + "\\com.vellumo.capture.firefox.json";
  DeleteFileA(chromium.c_str());
  DeleteFileA(firefox.c_str());

  WriteWebpageConfig("normal");
  auto first = Start("");
  ASSERT_TRUE(first->Started());
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));  // no "loadgui": starts hidden

  // Registered for this user before the window took messages: the host
  // beside the program, its path escaped for JSON (ASCII here).
  EXPECT_EQ(DefaultValueOf(browserKeys[0]), chromium);
  EXPECT_EQ(DefaultValueOf(browserKeys[1]), chromium);
  EXPECT_EQ(DefaultValueOf(browserKeys[2]), firefox);
  std::string host = WindowsPath(VELLUMO_MANAGER_EXE);
  host = host.substr(0, host.find_last_of('\\') + 1) + "VellumoCaptureHost.exe";
  std::string escaped;
  for (const char c : host) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  const std::string chromiumText = FileText(chromium), firefoxText = FileText(firefox);
  EXPECT_NE(chromiumText.find("\"path\": \"" + escaped + "\""), std::string::npos) << chromiumText;
  EXPECT_NE(chromiumText.find("chrome-extension://"), std::string::npos);
  EXPECT_NE(firefoxText.find("\"path\": \"" + escaped + "\""), std::string::npos) << firefoxText;
  EXPECT_NE(firefoxText.find("allowed_extensions"), std::string::npos);

  auto second = Start("");
  ASSERT_TRUE(second->Ended());
  EXPECT_TRUE(IsWindowVisible(window));
  // The second made no window of its own (so no tray icon either) before it ended.
  EXPECT_EQ(TopLevelWindows(0, "", Title()).size(), 1u);

  auto third = Start("");
  ASSERT_TRUE(third->Ended());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_TRUE(Recorded().empty());
  EXPECT_FALSE(first->Ended(0));
}

TEST_F(ServiceManagerProgram, SecondInstanceWithAnImportFileOpensTheImportPageOnly) {
  WriteWebpageConfig("normal");
  auto first = Start("loadgui");
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(BecomesVisible(window));

  auto second = Start("D:\\forms\\sales.QZT");
  ASSERT_TRUE(second->Ended());
  auto third = Start("\"D:\\表单\\销售 1.qzt\"");
  ASSERT_TRUE(third->Ended());

  const std::vector<std::string> urls = WaitForRecorded(2);
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0], PageUrl(kImportPage) + "D%3A%5Cforms%5Csales%2EQZT");
  EXPECT_EQ(urls[1], PageUrl(kImportPage) +
                         "D%3A%5C%E8%A1%A8%E5%8D%95%5C%E9%94%80%E5%94%AE+1%2Eqzt");
  EXPECT_TRUE(IsWindowVisible(window));  // the first was not told anything
}

TEST_F(ServiceManagerProgram, EnterpriseEditionImportsNothingAndStartsHidden) {
  WriteWebpageConfig("ent");
  auto first = Start("D:\\forms\\sales.qzt");
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  Sleep(1000);  // a browser started before the window would have recorded by now
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(ServiceManagerProgram, WindowMessagesOpenTheImportPageToggleAndHide) {
  WriteWebpageConfig("app");
  WriteSystemConfig("80");
  auto first = Start("loadgui");
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));  // "app" never starts shown

  SendMessageA(window, kToggleWindow, 0, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindowVisible(window));
  SendMessageA(window, kToggleWindow, 0, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  SendMessageA(window, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindowVisible(window));

  SendMessageA(window, kOpenImport, 0, 0);
  WaitForRecorded(1);  // two browsers started at once may record in either order
  WriteSystemConfig(port);  // read afresh at every page
  SendMessageA(window, kOpenImport, 0, 0);
  const std::vector<std::string> urls = WaitForRecorded(2);
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0], std::string("http://localhost") + kImportPage);
  EXPECT_EQ(urls[1], PageUrl(kImportPage));
}

TEST_F(ServiceManagerProgram, WindowWithoutAnEditionCannotBeShown) {
  WriteWebpageConfig("nowebpage");
  auto first = Start("loadgui");
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);
  SendMessageA(window, kToggleWindow, 0, 0);
  EXPECT_FALSE(IsWindowVisible(window));
  auto second = Start("");
  ASSERT_TRUE(second->Ended());
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(ServiceManagerProgram, TitleAndCheckBoxCarryTheProductName) {
  WriteWebpageConfig("normal");
  auto first = Start("loadgui");
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(BecomesVisible(window));
  EXPECT_EQ(TextOf(window), product + "服务管理器");
  EXPECT_EQ(TextOf(GetDlgItem(window, 1012)), "系统启动时自动启动" + product + "服务管理器");
}

TEST_F(ServiceManagerProgram, AboutBoxListsTheInstalledComponents) {
  WriteWebpageConfig("normal");
  auto first = Start("");
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);

  PostMessageA(window, WM_COMMAND, kCmdAbout, 0);  // modal: posted, not sent
  HWND about = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (HWND candidate : TopLevelWindows(first->Id(), "#32770", ""))
      if (candidate != window && IsWindowVisible(candidate)) about = candidate;
    return about != nullptr;
  }));
  EXPECT_EQ(TextOf(about), product);
  EXPECT_EQ(TextOf(GetDlgItem(about, 1029)), product);
  EXPECT_EQ(TextOf(GetDlgItem(about, 1021)), "9.1.3");

  EXPECT_EQ(ListItems(GetDlgItem(about, 1022)), (std::vector<std::string>{"表单服务     7.2.0", "流程服务     7.2.1"}));

  PostMessageA(about, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }));
  EXPECT_FALSE(first->Ended(0));
}

TEST_F(ServiceManagerProgram, TrayMenuOpensTheStartAndAdministrationPages) {
  WriteWebpageConfig("app");
  auto first = Start("");
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);

  // Each browser is waited for before the next: browsers started together
  // may record in any order.
  ChooseTrayMenuItem(window, *first, 2);  // 打开<product>
  WaitForRecorded(1);
  ChooseTrayMenuItem(window, *first, 3);  // 系统管理
  WaitForRecorded(2);
  WriteSystemConfig("80");
  ChooseTrayMenuItem(window, *first, 2);
  const std::vector<std::string> urls = WaitForRecorded(3);
  ASSERT_EQ(urls.size(), 3u);
  EXPECT_EQ(urls[0], PageUrl("/vellumo"));
  EXPECT_EQ(urls[1], PageUrl("/vellumo/html/adminlogin-all.jsp"));
  EXPECT_EQ(urls[2], "http://localhost/vellumo");

  EXPECT_FALSE(IsWindowVisible(window));
  ChooseTrayMenuItem(window, *first, 1);  // 打开服务管理器
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != FALSE; }, 5000));
}

// The shell forgets every icon when it restarts and then broadcasts
// "TaskbarCreated": the icon comes back with the program's own tip.
TEST_F(ServiceManagerProgram, TrayIconComesBackWhenTheShellAnnouncesItself) {
  WriteWebpageConfig("normal");
  auto first = Start("");
  HWND window = MainWindowOf(*first);
  ASSERT_NE(window, nullptr);
  NOTIFYICONDATAA icon{};
  icon.cbSize = NOTIFYICONDATAA_V2_SIZE;
  icon.hWnd = window;
  icon.uID = 1;
  ASSERT_TRUE(WaitFor([&] { return Shell_NotifyIconA(NIM_MODIFY, &icon) != FALSE; }, 5000)) << "no icon at start";

  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &icon));
  ASSERT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &icon));
  SendMessageA(window, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(WaitFor([&] { return Shell_NotifyIconA(NIM_MODIFY, &icon) != FALSE; }, 5000));
}

}  // namespace
