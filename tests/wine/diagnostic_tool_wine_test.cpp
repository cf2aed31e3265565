// OrvaneSetup.exe under Wine: the check against the stand-in application
// server as a real service (running with chosen test page answers, and
// stopped, with what holds its port), one check at a time, closing during a
// check, and the log extraction through the log page with the save dialog
// answered here, its archive left for the read-back by Python (the report
// first, then the logs, no proxy secret).
#include <winsock2.h>
#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "product_settings.h"
#include "proxy_fields.h"
#include "proxy_settings.h"
#include "keyboard_input.h"
#include "running_program.h"
#include "scoped_handle.h"
#include "stand_in_control.h"
#include "win32_registry.h"
#include "wine_test_support.h"

namespace {

const wchar_t kCaption[] = L"诊断程序";
const wchar_t kSeparator[] = L"===========================";

// A Linux path that CMake gives, as Wine sees it.
std::string WinePath(const char* linuxPath) {
  std::string path = "Z:" + std::string(linuxPath);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// The check's line for a port that a process holds (ASCII program names only).
std::wstring HeldByLine(int port, const std::string& program, DWORD pid) {
  return L"端口 " + std::to_wstring(port) + L" 正被 " + std::wstring(program.begin(), program.end()) +
         L" (PID " + std::to_wstring(pid) + L") 占用\r\n";
}

struct ItemSearch {
  int id;
  HWND found;
};

BOOL CALLBACK MatchItem(HWND child, LPARAM data) {
  auto* search = reinterpret_cast<ItemSearch*>(data);
  if (GetDlgCtrlID(child) != search->id) return TRUE;
  search->found = child;
  return FALSE;
}

// A control anywhere below the main window (the pages are children of the tab control).
HWND Control(HWND dialog, int id) {
  ItemSearch search{id, nullptr};
  EnumChildWindows(dialog, &MatchItem, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Presses a page's button the way the button itself tells its page.
void Press(HWND dialog, int id) {
  HWND button = Control(dialog, id);
  PostMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

std::wstring CheckLog(HWND dialog) {
  HWND edit = Control(dialog, 1004);
  wchar_t text[8192] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(edit, WM_GETTEXT, 8192, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                      &ignored);
  return text;
}

int Count(const std::wstring& text, const std::wstring& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Waits until the check log holds `separators` separator lines and the
// button is enabled again (the check has ended).
bool WaitForCheckEnd(HWND dialog, int separators, DWORD milliseconds) {
  return RunningProgram::WaitFor(milliseconds, [&] {
    const bool ended = Count(CheckLog(dialog), kSeparator) >= separators &&
                       IsWindowEnabled(Control(dialog, 1005));
    return ended ? dialog : HWND{};
  }) != nullptr;
}

// A socket that listens but never accepts: a test page that never answers (the
// request waits for as long as the test lets it), or a port this test holds.
class SilentPort {
 public:
  SilentPort() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener.Get(), 4);
    getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Wine keeps a socket in its server process until the program first
    // needs the descriptor itself, and names no owner for it in the TCP
    // table until then: this asks for it.
    u_long pending = 0;
    ioctlsocket(listener.Get(), FIONREAD, &pending);
  }
  ~SilentPort() {
    listener.Reset();
    WSACleanup();
  }
  int Port() const { return port; }

 private:
  ScopedSocket listener;
  int port = 0;
};

class OrvaneProgram : public ::testing::Test {
 protected:
  OrvaneProgram() : server(Options()) {}

  static stand_in::InstallOptions Options() {
    stand_in::InstallOptions options;
    options.productKey = stand_in::kToolsKey;
    options.tomcatFolder = stand_in::kToolsTomcat;
    options.productName = "诊断产品";
    return options;
  }

  void SetUp() override {
    ASSERT_TRUE(server.Ready());
    ASSERT_TRUE(server.Install());
  }

  void StartServer() {
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.WaitForState(SERVICE_RUNNING, 15000));
    ASSERT_TRUE(server.WaitForStatus("running", 15000));
  }

  void CopyBusyAnimation() {
    const std::string gif = stand_in::ReadWholeFile(WinePath(VELLUMO_BUSY_GIF));
    ASSERT_FALSE(gif.empty());
    ASSERT_TRUE(stand_in::WriteWholeFile(
        server.TomcatPath() + "\\webapps\\vellumo\\html\\image\\jindutiao.gif", gif));
  }

  RunningProgram Start() {
    return RunningProgram(WinePath(ORVANE_SETUP_EXE), "", server.Folder() + "\\orvane-output.txt");
  }

  SavedUserKey savedKey{stand_in::kToolsKey};
  stand_in::StandInInstallation server;
};

TEST_F(OrvaneProgram, CheckOfTheRunningServiceShowsTheTestPagesVerdictAndEachPressStartsAfresh) {
  StartServer();
  server.SetAnswer("testcon", "200\n\n-3\r\n");
  // No animation file in this installation: the label alone, the check as usual.
  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(RunningProgram::WindowTextW(Control(dialog, 1005)), L"检测");

  Press(dialog, 1005);
  ASSERT_TRUE(WaitForCheckEnd(dialog, 2, 30000)) << CheckLog(dialog).size();
  const std::wstring defined =
      L"正在检测服务状态...\r\n"
      L"诊断产品服务状态正常！\r\n"
      L"===========================\r\n"
      L"正在检测和服务器端的通讯状态...\r\n"
      L"检测返回状态编号为:-3\r\n"
      L"诊断产品本地服务和服务器进行通讯时被防火墙阻拦。\r\n"
      L"请您检查您的防火墙设置，解除对本服务的阻拦。\r\n"
      L"===========================\r\n";
  // The server's port is held by the server. Wine names no owner for the
  // sockets that stay in its server process, as the server's listener does:
  // the check then says nothing of the port.
  const std::wstring checkLog = CheckLog(dialog);
  ASSERT_EQ(checkLog.substr(0, defined.size()), defined);
  const std::wstring portLine = checkLog.substr(defined.size());
  EXPECT_TRUE(portLine.empty() ||
              portLine == HeldByLine(server.Port(), BaseName(server.ExePath()), server.ProcessId()))
      << std::string(portLine.begin(), portLine.end());
  EXPECT_FALSE(IsWindowVisible(Control(dialog, 1009)));
  EXPECT_FALSE(IsWindowVisible(Control(dialog, 1008)));
  // To the log page and back: the log is as it was.
  const std::wstring log = CheckLog(dialog);
  HWND tab = Control(dialog, 1003);
  SendMessageA(tab, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_FALSE(IsWindowVisible(Control(dialog, 1004)));
  SendMessageA(tab, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_TRUE(IsWindowVisible(Control(dialog, 1004)));
  EXPECT_EQ(CheckLog(dialog), log);
  EXPECT_NE(server.ReadRequestLog().find("GET /vellumo/html/testcon.jsp HTTP/1.1"), std::string::npos);

  server.SetAnswer("testcon", "200\n\n0\r\n");
  Press(dialog, 1005);
  ASSERT_TRUE(RunningProgram::WaitFor(30000, [&] {
    return CheckLog(dialog).find(L"本地服务和服务器端通讯正常！") != std::wstring::npos ? dialog : HWND{};
  }));
  ASSERT_TRUE(WaitForCheckEnd(dialog, 2, 30000));
  EXPECT_EQ(Count(CheckLog(dialog), L"正在检测服务状态..."), 1) << "the second press cleared the log";
  EXPECT_EQ(CheckLog(dialog).find(L"防火墙"), std::wstring::npos);

  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(10000));
}

// The exit code the service control manager gives for the stopped service,
// asked here independently of the program.
DWORD LastExitCode(const std::string& serviceName) {
  ScopedServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  ScopedServiceHandle service(OpenServiceA(manager.Get(), serviceName.c_str(), SERVICE_QUERY_STATUS));
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(service.Get(), &status)) return ~DWORD{0};
  return status.dwWin32ExitCode == ERROR_SERVICE_SPECIFIC_ERROR ? status.dwServiceSpecificExitCode
                                                                 : status.dwWin32ExitCode;
}

TEST_F(OrvaneProgram, CheckOfTheStoppedServiceAsksNoTestPageAndNamesWhatHoldsThePort) {
  // The server's port is held by this test's own listener.
  SilentPort holder;
  ASSERT_TRUE(stand_in::WriteWholeFile(
      server.SystemConfigPath(), "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=" +
                                     std::to_string(holder.Port()) + "\r\nproductName=诊断产品\r\n"));
  char image[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, image, MAX_PATH);
  const std::wstring expected =
      L"正在检测服务状态...\r\n"
      L"诊断产品服务未能正常启动，请联系我们处理\r\n"
      L"===========================\r\n" +
      HeldByLine(holder.Port(), BaseName(image), GetCurrentProcessId()) + L"服务上次退出代码: " +
      std::to_wstring(LastExitCode(server.ServiceName())) + L", 启动类型: 手动\r\n";

  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1005);
  ASSERT_TRUE(WaitForCheckEnd(dialog, 1, 30000));
  EXPECT_EQ(CheckLog(dialog), expected);
  EXPECT_EQ(server.ReadRequestLog().find("testcon.jsp"), std::string::npos);
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(10000));
}

TEST_F(OrvaneProgram, OneCheckAtATimeAndClosingDuringACheckEndsAtOnce) {
  StartServer();
  CopyBusyAnimation();
  SilentPort silent;
  // The server runs; the tool is sent to a page that never answers.
  ASSERT_TRUE(stand_in::WriteWholeFile(
      server.SystemConfigPath(), "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=" +
                                     std::to_string(silent.Port()) + "\r\nproductName=P\r\n"));
  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1005);
  ASSERT_TRUE(RunningProgram::WaitFor(30000, [&] {
    return CheckLog(dialog).find(L"正在检测和服务器端的通讯状态...") != std::wstring::npos ? dialog
                                                                                   : HWND{};
  }));
  EXPECT_FALSE(IsWindowEnabled(Control(dialog, 1005)));
  EXPECT_TRUE(IsWindowVisible(Control(dialog, 1009)));
  EXPECT_TRUE(IsWindowVisible(Control(dialog, 1008)));

  // A press that still reaches the page is ignored: the log stays as it is.
  const std::wstring during = CheckLog(dialog);
  Press(dialog, 1005);
  Sleep(1500);
  EXPECT_EQ(CheckLog(dialog), during);

  const DWORD closing = GetTickCount();
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(4000)) << "the program waits for no check";
  EXPECT_LT(GetTickCount() - closing, 4000u);
}

// The save dialog of the process: the name typed into its file name box, then OK.
bool AnswerSaveDialog(RunningProgram& program, HWND dialog, const std::string& path) {
  HWND save = RunningProgram::WaitFor(15000, [&] { return program.OwnedBox(dialog); });
  if (!save) return false;
  HWND name = GetDlgItem(save, cmb13);
  if (!name) name = GetDlgItem(save, edt1);
  if (!name) return false;
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  PostMessageA(save, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return RunningProgram::WaitFor(10000, [save] { return IsWindow(save) ? HWND{} : save; }) != nullptr;
}

TEST_F(OrvaneProgram, LogPageExtractsThroughTheSaveDialogAndTellsTheOutcome) {
  const std::string logs = server.TomcatPath() + "\\logs\\";
  const std::string backup = server.TomcatPath() + "\\logsbak\\";
  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);

  // To the log page, by keyboard on the tab control.
  HWND tab = Control(dialog, 1003);
  SendMessageA(tab, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(IsWindowVisible(Control(dialog, 1006)));
  EXPECT_FALSE(IsWindowVisible(Control(dialog, 1004)));
  EXPECT_EQ(RunningProgram::WindowTextW(Control(dialog, 1006)), L"提取日志");
  EXPECT_EQ(RunningProgram::WindowTextW(GetWindow(Control(dialog, 1006), GW_HWNDPREV)),
      L"点击右侧提取日志按钮，选择保存路径，会将系统运行日志YKR文件保存到您指定的位置。\r\n\r\n"
            L"这么做的原因是：\r\n\r\n如果系统出现运行故障，日志提取程序帮助您将系统运行日志打包为YKR文件。"
            L"您可以联系我们，将日志YKR文件提交给我们分析，我们通过日志文件可以快速诊断您的故障原因。"
            L"日志文件中不包含任何您的实质数据和机密信息，请放心。\r\n\r\n");

  // No log at all: failure, and no archive.
  Press(dialog, 1006);
  ASSERT_TRUE(AnswerSaveDialog(orvane, dialog, server.Folder() + "\\none"));
  EXPECT_EQ(orvane.AnswerMessageBox(dialog, 15000), L"提取日志文件失败！");
  EXPECT_EQ(GetFileAttributesA((server.Folder() + "\\none.ykr").c_str()), INVALID_FILE_ATTRIBUTES);

  const std::string first = "2026-12-16 09:00:00 org.apache.catalina.startup.Catalina start\r\n";
  const std::string second(300000, 'x');
  ASSERT_TRUE(stand_in::WriteWholeFile(logs + "catalina.2026-12-16.log", first));
  ASSERT_TRUE(stand_in::WriteWholeFile(logs + "localhost.2026-12-16.log", second));
  ASSERT_TRUE(CreateDirectoryA(backup.c_str(), nullptr));
  Press(dialog, 1006);
  ASSERT_TRUE(AnswerSaveDialog(orvane, dialog, server.Folder() + "\\logs-out"));
  EXPECT_EQ(orvane.AnswerMessageBox(dialog, 30000), L"提取日志文件成功！");
  EXPECT_EQ(stand_in::ReadWholeFile(backup + "catalina.2026-12-16.log"), first);
  EXPECT_EQ(stand_in::ReadWholeFile(backup + "localhost.2026-12-16.log"), second);
  const std::string archive = stand_in::ReadWholeFile(server.Folder() + "\\logs-out.ykr");
  ASSERT_GT(archive.size(), 22u);
  EXPECT_EQ(archive.substr(0, 4), std::string("PK\x03\x04"));
  EXPECT_NE(archive.find("catalina.2026-12-16.log"), std::string::npos);
  EXPECT_NE(archive.find("localhost.2026-12-16.log"), std::string::npos);
  EXPECT_LT(archive.size(), second.size() / 10) << "deflated";

  // Back to the check page.
  SendMessageA(tab, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_TRUE(IsWindowVisible(Control(dialog, 1004)));
  EXPECT_FALSE(IsWindowVisible(Control(dialog, 1006)));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(10000));
}

// "x.zip" passes the save dialog's own question, but the archive is written
// as "x.zip.ykr": an existing file of that name is replaced only after a yes.
TEST_F(OrvaneProgram, AnArchiveNameTheDialogDidNotAskAboutIsReplacedOnlyAfterAYes) {
  ASSERT_TRUE(stand_in::WriteWholeFile(server.TomcatPath() + "\\logs\\catalina.2026-12-17.log", "started\r\n"));
  const std::string written = server.Folder() + "\\x.zip.ykr";
  ASSERT_TRUE(stand_in::WriteWholeFile(written, "the user's earlier archive"));
  const std::wstring question = std::wstring(written.begin(), written.end()) + L" 已存在。\r\n要替换它吗？";
  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  SendMessageA(Control(dialog, 1003), WM_KEYDOWN, VK_RIGHT, 0);

  // No: the save dialog comes back; cancelling it leaves the file alone.
  Press(dialog, 1006);
  ASSERT_TRUE(AnswerSaveDialog(orvane, dialog, server.Folder() + "\\x.zip"));
  EXPECT_EQ(orvane.AnswerMessageBox(dialog, 15000, nullptr, IDNO), question);
  HWND again = RunningProgram::WaitFor(15000, [&] { return orvane.OwnedBox(dialog); });
  ASSERT_NE(again, nullptr) << "the save dialog did not come back";
  PostMessageA(again, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(RunningProgram::WaitFor(10000, [again] { return IsWindow(again) ? HWND{} : again; }));
  EXPECT_EQ(stand_in::ReadWholeFile(written), "the user's earlier archive");
  EXPECT_TRUE(IsWindowEnabled(Control(dialog, 1006))) << "no extraction started";

  // Yes: the archive takes its place.
  Press(dialog, 1006);
  ASSERT_TRUE(AnswerSaveDialog(orvane, dialog, server.Folder() + "\\x.zip"));
  EXPECT_EQ(orvane.AnswerMessageBox(dialog, 15000, nullptr, IDYES), question);
  EXPECT_EQ(orvane.AnswerMessageBox(dialog, 30000), L"提取日志文件成功！");
  EXPECT_EQ(stand_in::ReadWholeFile(written).substr(0, 4), std::string("PK\x03\x04"));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(10000));
}

std::string Utf8(const std::wstring& text) {
  std::string bytes(text.size() * 4, '\0');
  bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                   bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr));
  return bytes;
}

TEST_F(OrvaneProgram, ArchiveHoldsTheReportFirstThenTheLogsAndNoSecret) {
  // The proxy tool's keys, user names and passwords among them, saved as the
  // proxy tool saves them.
  Win32Registry registry;
  ProductSettings settings(registry, ToolConstants());
  ProxyFields fields;
  fields.m_bUseProxy = 1;
  fields.m_strHttpHost = fields.m_strHttpsHost = "proxy.example.com";
  fields.m_strHttpPort = "3128";
  fields.m_strHttpsPort = "3129";
  fields.m_strHttpUser = "http-user-name";
  fields.m_strHttpPassword = "http-pass=word";
  fields.m_strHttpsUser = "https-user-name";
  fields.m_strHttpsPassword = "https pass word";
  fields.m_strSocksHost = "socks.example.com";
  fields.m_strSocksPort = "1080";
  fields.m_strSocksUser = "socks-user-name";
  fields.m_strSocksPassword = "socks-pass-word";
  ASSERT_TRUE(SaveProxySettings(settings, fields));
  const std::string out = WinePath(VELLUMO_ARCHIVE_OUT);
  for (const char* name : {"\\report-out.ykr", "\\secrets.txt", "\\report-lines.txt"})
    DeleteFileA((out + name).c_str());
  const std::string logs = server.TomcatPath() + "\\logs\\";
  ASSERT_TRUE(stand_in::WriteWholeFile(logs + "catalina.2026-12-16.log", "started\r\n"));
  ASSERT_TRUE(stand_in::WriteWholeFile(logs + "localhost.2026-12-16.log", std::string(200000, 'x')));
  ASSERT_TRUE(CreateDirectoryA((server.TomcatPath() + "\\logsbak").c_str(), nullptr));

  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1005);
  ASSERT_TRUE(WaitForCheckEnd(dialog, 1, 30000));
  const std::wstring checkLog = CheckLog(dialog);
  SendMessageA(Control(dialog, 1003), WM_KEYDOWN, VK_RIGHT, 0);
  Press(dialog, 1006);
  ASSERT_TRUE(AnswerSaveDialog(orvane, dialog, out + "\\report-out"));
  EXPECT_EQ(orvane.AnswerMessageBox(dialog, 30000), L"提取日志文件成功！");
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(10000));

  // The archive, the secrets it must not hold and the lines its report must
  // hold are left for the read-back by Python's zipfile and "unzip -t"
  // (check_report_archive.py), which runs after this test.
  std::string secrets;
  for (const std::string& secret :
       {fields.m_strHttpUser, fields.m_strHttpPassword, fields.m_strHttpsUser,
        fields.m_strHttpsPassword, fields.m_strSocksUser, fields.m_strSocksPassword})
    secrets += secret + "\n";
  ASSERT_TRUE(stand_in::WriteWholeFile(out + "\\secrets.txt", secrets));
  // The report's texts (UTF-8), each followed by a line "--".
  ASSERT_TRUE(stand_in::WriteWholeFile(out + "\\report-lines.txt",
                                       Utf8(L"== 上次检测 ==\r\n" + checkLog) + "\n--\n" +
                                           "http.proxyPassword=******\r\n\n--\n" +
                                           "catalina.2026-12-16.log  9 \n--\n"));
}

// Catalina-like text that deflate cannot pack for free: numbered requests
// with varying ids.
std::string GeneratedLog(std::size_t size, unsigned seed) {
  std::string text;
  text.reserve(size + 200);
  unsigned state = seed;
  char line[200];
  while (text.size() < size) {
    state = state * 1664525u + 1013904223u;
    std::snprintf(line, sizeof line,
                  "2026-12-16 09:%02u:%02u org.apache.catalina.core.StandardWrapperValve invoke GET "
                  "/vellumo/html/form/list.jsp?id=%u&t=%u %u\r\n",
                  (state >> 8) % 60, (state >> 14) % 60, state % 100000, state >> 3, state % 7 ? 200 : 302);
    text += line;
  }
  text.resize(size);
  return text;
}

// True when the file ends with a ZIP end record whose central directory
// lies inside the file: an archive that was written to its end.
bool EndsAsCompleteArchive(const std::string& path) {
  const std::string bytes = stand_in::ReadWholeFile(path);
  if (bytes.size() < 22) return false;
  const std::string end = bytes.substr(bytes.size() - 22);
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(end[i]); };
  const std::uint32_t directorySize = at(12) | at(13) << 8 | at(14) << 16 | static_cast<std::uint32_t>(at(15)) << 24;
  return end.substr(0, 4) == "PK\x05\x06" && directorySize > 0 && directorySize < bytes.size();
}

// Files in `folder` whose name matches `wildcard`.
int CountFiles(const std::string& folder, const std::string& wildcard) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\" + wildcard).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do ++count;
  while (FindNextFileA(find, &data));
  FindClose(find);
  return count;
}

TEST_F(OrvaneProgram, LargeExtractionRunsWhileTheWindowAnswersAndClosingLeavesNoHalfArchive) {
  const std::string logs = server.TomcatPath() + "\\logs\\";
  ASSERT_TRUE(CreateDirectoryA((server.TomcatPath() + "\\logsbak").c_str(), nullptr));
  for (unsigned i = 0; i < 3; ++i)
    ASSERT_TRUE(stand_in::WriteWholeFile(logs + "catalina.2026-12-1" + std::to_string(i) + ".log",
                                         GeneratedLog(100u << 20, i + 1)));
  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  SendMessageA(Control(dialog, 1003), WM_KEYDOWN, VK_RIGHT, 0);
  HWND progress = Control(dialog, 1021);
  ASSERT_NE(progress, nullptr);

  // A whole extraction: the window answers throughout, the bar moves.
  Press(dialog, 1006);
  ASSERT_TRUE(AnswerSaveDialog(orvane, dialog, server.Folder() + "\\big"));
  std::vector<LRESULT> positions;
  DWORD slowest = 0;
  for (const DWORD started = GetTickCount(); !orvane.OwnedBox(dialog);) {
    ASSERT_LT(GetTickCount() - started, 180000u) << "no outcome";
    const DWORD sent = GetTickCount();
    DWORD_PTR position = 0;
    ASSERT_TRUE(SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &position));
    slowest = std::max(slowest, GetTickCount() - sent);
    if (IsWindowVisible(progress)) {
      EXPECT_FALSE(IsWindowEnabled(Control(dialog, 1006)));
      positions.push_back(SendMessageA(progress, PBM_GETPOS, 0, 0));
    }
    Sleep(100);
  }
  EXPECT_LT(slowest, 1000u) << "a message sent to the window returns within a second";
  ASSERT_FALSE(positions.empty());
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  const auto moving = std::count_if(positions.begin(), positions.end(),
                                    [](LRESULT p) { return p > 0 && p < 1000; });
  EXPECT_GT(moving, 0) << "the bar shows the bytes packed between none and all";
  EXPECT_EQ(orvane.AnswerMessageBox(dialog, 120000), L"提取日志文件成功！");
  EXPECT_TRUE(IsWindowEnabled(Control(dialog, 1006)));
  EXPECT_FALSE(IsWindowVisible(progress));
  EXPECT_TRUE(EndsAsCompleteArchive(server.Folder() + "\\big.ykr"));

  // Closed during the next one: the program ends once the extraction has
  // stopped, leaving no archive, or a complete one, and no temporary file.
  Press(dialog, 1006);
  ASSERT_TRUE(AnswerSaveDialog(orvane, dialog, server.Folder() + "\\closed"));
  ASSERT_TRUE(RunningProgram::WaitFor(30000, [&] {
    return SendMessageA(progress, PBM_GETPOS, 0, 0) > 0 ? progress : HWND{};
  }));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(30000));
  const std::string closed = server.Folder() + "\\closed.ykr";
  if (GetFileAttributesA(closed.c_str()) != INVALID_FILE_ATTRIBUTES) {
    EXPECT_TRUE(EndsAsCompleteArchive(closed));
  }
  EXPECT_EQ(CountFiles(server.Folder(), "*.tmp"), 0);
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return colour;
}

TEST_F(OrvaneProgram, BusyPictureLiesOnThePagesOwnBackground) {
  StartServer();
  SilentPort silent;  // the check waits for the test page while the picture shows
  ASSERT_TRUE(stand_in::WriteWholeFile(
      server.SystemConfigPath(), "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=" +
                                     std::to_string(silent.Port()) + "\r\nproductName=P\r\n"));
  // No animation file: the picture's place alone, where no box may show.
  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, 1005);
  ASSERT_TRUE(RunningProgram::WaitFor(30000, [&] {
    return CheckLog(dialog).find(L"正在检测和服务器端的通讯状态...") != std::wstring::npos ? dialog : HWND{};
  }));
  HWND picture = Control(dialog, 1008);
  ASSERT_TRUE(IsWindowVisible(picture));
  Sleep(300);  // painted
  RECT area{};
  GetWindowRect(picture, &area);
  // Each corner against the page just beside it, left and right (with a
  // visual style the page shows the tab body's texture, not the face colour).
  for (const int y : {area.top, area.bottom - 1}) {
    EXPECT_EQ(ScreenPixel(area.left, y), ScreenPixel(area.left - 3, y)) << y;
    EXPECT_EQ(ScreenPixel(area.right - 1, y), ScreenPixel(area.right + 2, y)) << y;
  }
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(10000));
}

// The keyboard: Tab to "检测" on the check page and Enter runs the check, not
// the main window's default "关闭"; the page's button is the default while
// it has the focus.
TEST_F(OrvaneProgram, EnterOnTheFocusedCheckButtonRunsTheCheckAndTheToolStaysOpen) {
  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  HWND detect = Control(dialog, 1005);
  HWND close = GetDlgItem(dialog, IDOK);
  const auto isDefault = [](HWND button) {
    return (SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
  };
  ASSERT_TRUE(TabTo(dialog, 1005)) << "focus on " << GetDlgCtrlID(FocusedControl(dialog));
  EXPECT_TRUE(isDefault(detect));
  EXPECT_FALSE(isDefault(close));
  // The focus on the check log: "关闭" is the default again.
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(dialog, 1004)), TRUE);
  EXPECT_FALSE(isDefault(detect));
  EXPECT_TRUE(isDefault(close));

  ASSERT_TRUE(TabTo(dialog, 1005));
  PressKey(dialog, VK_RETURN);
  ASSERT_TRUE(WaitForCheckEnd(dialog, 1, 30000)) << "no check ran";
  EXPECT_EQ(Count(CheckLog(dialog), L"正在检测服务状态..."), 1);
  EXPECT_FALSE(orvane.Ended(500)) << "Enter closed the tool";
  EXPECT_TRUE(IsWindowVisible(dialog));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(10000));
}

TEST_F(OrvaneProgram, SystemMenuAboutItemOpensTheAboutBox) {
  RunningProgram orvane = Start();
  HWND dialog = orvane.Window(kCaption, 15000);
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_SYSCOMMAND, 16, 0);
  std::wstring caption;
  EXPECT_EQ(orvane.AnswerMessageBox(dialog, 15000, &caption), L"Orvane 1.0 版");
  EXPECT_EQ(caption, L"关于 Orvane");
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(orvane.Ended(10000));
}

}  // namespace
