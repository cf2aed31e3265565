// The proxy tool against the real thing under Wine: the prefix's own Internet
// settings and a configuration script read through WinHTTP, the proxy test
// against a loopback server, and QuenloSetup.exe driven by window messages.
#include <winsock2.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "accessible_names.h"
#include "browser_proxy.h"
#include "debug_file.h"
#include "edit_names.h"
#include "elevated_save.h"
#include "local_service_test.h"
#include "loopback_server.h"
#include "proxy_save_request.h"
#include "running_program.h"
#include "scoped_handle.h"
#include "stand_in_control.h"
#include "win32_elevated_save.h"
#include "win32_winhttp.h"
#include "wine_test_support.h"

namespace {

const char kConnectionsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
const char kConnectionSettings[] = "DefaultConnectionSettings";
const std::string kProductKey = "SOFTWARE\\Vellumo";
const std::string kConfig = "apache-tomcat-6.0.16\\webapps\\vellumo\\WEB-INF\\classes\\system.config";

// Flags of DefaultConnectionSettings.
constexpr DWORD kDirect = 1, kProxyList = 2, kScript = 4, kAutoDetect = 8;

// The Linux path CMake gives, as Wine sees it.
std::string QuenloExe() {
  std::string path = "Z:" + std::string(QUENLO_SETUP_EXE);
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// The prefix's Internet settings, as WinHttpGetIEProxyConfigForCurrentUser
// reads them under Wine; the value found before the test is put back after it.
class InternetSettings {
 public:
  InternetSettings() {
    RegCreateKeyExA(HKEY_CURRENT_USER, kConnectionsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &raw, nullptr);
    key.Reset(raw);
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), kConnectionSettings, nullptr, nullptr, nullptr, &size) ==
        ERROR_SUCCESS) {
      saved.resize(size);
      RegQueryValueExA(key.Get(), kConnectionSettings, nullptr, nullptr,
                       reinterpret_cast<BYTE*>(saved.data()), &size);
      hadValue = true;
    }
  }
  ~InternetSettings() {
    if (hadValue)
      RegSetValueExA(key.Get(), kConnectionSettings, 0, REG_BINARY,
                     reinterpret_cast<const BYTE*>(saved.data()), static_cast<DWORD>(saved.size()));
    else
      RegDeleteValueA(key.Get(), kConnectionSettings);
  }

  // Version 0x46, a counter, the flags, then proxy list, bypass list and
  // script address, each as a length and its bytes.
  void Set(DWORD flags, const std::string& proxy, const std::string& script) {
    std::string blob;
    Append(blob, 0x46);
    Append(blob, ++counter);
    Append(blob, flags);
    for (const std::string* text : {&proxy, &bypass, &script}) {
      Append(blob, static_cast<DWORD>(text->size()));
      blob += *text;
    }
    blob.append(32, '\0');
    RegSetValueExA(key.Get(), kConnectionSettings, 0, REG_BINARY,
                   reinterpret_cast<const BYTE*>(blob.data()), static_cast<DWORD>(blob.size()));
  }

 private:
  static void Append(std::string& blob, DWORD value) {
    blob.append(reinterpret_cast<const char*>(&value), sizeof value);
  }

  HKEY raw = nullptr;
  ScopedRegistryKey key;
  std::string saved;
  bool hadValue = false;
  DWORD counter = 100;
  const std::string bypass = "<local>";
};

ProxyFields WithCredentials() {
  ProxyFields fields;
  fields.m_strHttpUser = "u1";
  fields.m_strHttpPassword = "p1";
  fields.m_strSocksUser = "u3";
  fields.m_strSocksPassword = "p3";
  return fields;
}

class BrowserProxyUnderWine : public ::testing::Test {
 protected:
  InternetSettings internet;
  Win32WinHttp http;
};

TEST_F(BrowserProxyUnderWine, ProxyListOfTheBrowserSettingsFillsTheFields) {
  internet.Set(kDirect | kProxyList, "http=h1:81;https=h2:82;ftp=h3:83;socks=h4:84", "");
  EXPECT_TRUE(DetectBrowserProxy(http));
  ProxyFields fields = WithCredentials();
  ASSERT_TRUE(LoadBrowserProxy(http, fields));
  EXPECT_EQ(fields.m_bUseProxy, 1);
  EXPECT_EQ(fields.m_strHttpHost, "h1");
  EXPECT_EQ(fields.m_strHttpPort, "81");
  EXPECT_EQ(fields.m_strHttpsHost, "h2");
  EXPECT_EQ(fields.m_strSocksPort, "84");
  EXPECT_EQ(fields.m_strHttpPassword, "p1");
  EXPECT_EQ(fields.m_strSocksUser, "u3");
}

TEST_F(BrowserProxyUnderWine, AutomaticDetectionAloneIsNoProxy) {
  internet.Set(kDirect | kAutoDetect, "", "");
  EXPECT_FALSE(DetectBrowserProxy(http));
  ProxyFields fields = WithCredentials();
  fields.m_bUseProxy = 1;
  fields.m_strHttpHost = "kept";
  ASSERT_TRUE(LoadBrowserProxy(http, fields));
  EXPECT_EQ(fields.m_bUseProxy, 0);
  EXPECT_EQ(fields.m_strHttpHost, "kept");
}

TEST_F(BrowserProxyUnderWine, ConfigurationScriptOnLoopbackIsAskedForTheProxy) {
  LoopbackServer pac("200 OK", "application/x-ns-proxy-autoconfig",
                     "function FindProxyForURL(url, host) { return \"PROXY h:3128; DIRECT\"; }\n");
  internet.Set(kDirect | kScript, "", pac.Url("/proxy.pac"));
  EXPECT_TRUE(DetectBrowserProxy(http));
  ProxyFields fields = WithCredentials();
  ASSERT_TRUE(LoadBrowserProxy(http, fields));
  EXPECT_EQ(fields.m_bUseProxy, 1);
  EXPECT_EQ(fields.m_strHttpHost, "h");
  EXPECT_EQ(fields.m_strHttpsPort, "3128");
  EXPECT_EQ(fields.m_strSocksHost, "h");
  EXPECT_EQ(fields.m_strHttpPassword, "p1");
  ASSERT_FALSE(pac.RequestLines().empty());
  EXPECT_EQ(pac.RequestLines()[0], "GET /proxy.pac HTTP/1.1");
}

TEST_F(BrowserProxyUnderWine, DirectScriptTicksTheBoxWithEmptyHostsAndDeadScriptChangesNothing) {
  {
    LoopbackServer pac("200 OK", "application/x-ns-proxy-autoconfig",
                       "function FindProxyForURL(url, host) { return \"DIRECT\"; }\n");
    internet.Set(kScript, "", pac.Url("/direct.pac"));
    ProxyFields fields = WithCredentials();
    fields.m_strHttpHost = "old";
    ASSERT_TRUE(LoadBrowserProxy(http, fields));
    EXPECT_EQ(fields.m_bUseProxy, 1);
    EXPECT_EQ(fields.m_strHttpHost, "");
    EXPECT_EQ(fields.m_strHttpPort, "");
  }
  // A script address where nothing listens (WinHTTP keeps a script it once
  // fetched, so the address is a fresh one).
  const int deadPort = stand_in::PickFreePort();
  internet.Set(kScript, "", "http://127.0.0.1:" + std::to_string(deadPort) + "/dead.pac");
  ProxyFields fields = WithCredentials();
  fields.m_strHttpHost = "old";
  EXPECT_FALSE(LoadBrowserProxy(http, fields));
  EXPECT_EQ(fields.m_bUseProxy, 0);
  EXPECT_EQ(fields.m_strHttpHost, "old");
}

TEST(LocalServiceTestUnderWine, LongBodyIsReadWholeWhateverTheStatus) {
  std::string body;
  for (int i = 0; body.size() < 5000; ++i) body += "line " + std::to_string(i) + "\n";
  LoopbackServer server("500 Internal Server Error", "text/html", body);
  Win32WinHttp http;
  DebugFile debug;
  EXPECT_EQ(TestLocalService(http, server.Url("/vellumo/html/testproxy.jsp?x=1"), debug.Get()), body);
  ASSERT_EQ(server.RequestLines().size(), 1u);
  EXPECT_EQ(server.RequestLines()[0], "GET /vellumo/html/testproxy.jsp HTTP/1.1")
      << "the query is split off";
  EXPECT_EQ(debug.Text(), "Content length:[" + std::to_string(body.size()) +
                                      "]\nStatus code:[500]\nStatus text:[Internal Server Error]\n");
}

TEST(LocalServiceTestUnderWine, NothingListeningGivesEmptyText) {
  const int port = stand_in::PickFreePort();  // nothing listens there
  Win32WinHttp http;
  DebugFile debug;
  EXPECT_EQ(TestLocalService(http, "http://127.0.0.1:" + std::to_string(port) + "/p", debug.Get()),
            "");
  EXPECT_EQ(TestLocalService(http, "no url at all", debug.Get()), "");
  EXPECT_EQ(debug.Text(), "Error:WinHttpCrackUrl failed!\n");
}

// QuenloSetup.exe started with CreateProcessA, its standard output in a file.
class RunningQuenlo : public RunningProgram {
 public:
  RunningQuenlo(const std::string& arguments, const std::string& outputFile)
      : RunningProgram(QuenloExe(), arguments, outputFile) {}

  // The proxy dialog, found by its caption.
  HWND Dialog(DWORD milliseconds, bool shown = true) const {
    return Window(L"代理服务器设置", milliseconds, shown);
  }
};

class QuenloProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    DeleteUserKey(kProductKey);
    HKEY raw = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &raw, nullptr);
    ScopedRegistryKey key(raw);
    RegSetValueExA(key.Get(), "Path", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(folder.Path().c_str()),
                   static_cast<DWORD>(folder.Path().size() + 1));
  }
  void TearDown() override { DeleteUserKey(kProductKey); }

  void WriteConfig(int localPort) {
    folder.Write(kConfig, "[db]\r\nurl=jdbc:x\r\n\r\n[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=" +
                              std::to_string(localPort) + "\r\nenableProxy=false\r\n");
  }

  static void Type(HWND dialog, int id, const char* text) {
    SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  }

  std::string Output() const { return folder.Read("quenlo-output.txt"); }

  InternetSettings internet;
  WineTempFolder folder;
};

TEST_F(QuenloProgram, LoadieWithoutABrowserProxyEndsWithoutAWindow) {
  internet.Set(kDirect | kAutoDetect, "", "");
  RunningQuenlo quenlo("loadie", folder.File("quenlo-output.txt"));
  ASSERT_TRUE(quenlo.Started()) << QuenloExe();
  EXPECT_TRUE(quenlo.Ended(15000));
  EXPECT_EQ(FindWindowW(L"#32770", L"代理服务器设置"), nullptr);
}

TEST_F(QuenloProgram, LoadieWithABrowserProxyAnnouncesAndShowsIt) {
  folder.Write(kConfig, "[vellumo]\r\nhttp.proxyUsername=fromfile\r\n");
  internet.Set(kProxyList, "http=h1:81;https=h2:82;socks=h4:84", "");
  RunningQuenlo quenlo("loadie", folder.File("quenlo-output.txt"));
  // The announcement comes while the dialog opens, before it is shown.
  HWND dialog = quenlo.Dialog(15000, false);
  ASSERT_NE(dialog, nullptr);
  std::wstring caption;
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 15000, &caption),
            L"检测到您的系统使用代理服务器进行上网，自动载入IE的代理服务器配置");
  EXPECT_EQ(caption, L"QuenloSetup");
  // The browser settings are loaded once the announcement is closed.
  for (int i = 0; i < 200 && RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1000)).empty(); ++i)
    Sleep(50);
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1000)), L"h1");
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_CHECKED);
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1005)), L"82");
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1008)), L"h4");
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1002)), L"")
      << "user names are not taken from system.config in browser mode";
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1011)));
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(quenlo.Ended(10000));
}

TEST_F(QuenloProgram, SaveAndTestWritesTheKeysAndShowsTheTestPage) {
  LoopbackServer server("200 OK", "text/html; charset=UTF-8",
                        reinterpret_cast<const char*>(u8"代理服务器可用"));
  WriteConfig(server.Port());
  internet.Set(kDirect | kAutoDetect, "", "");
  RunningQuenlo quenlo("", folder.File("quenlo-output.txt"));
  HWND dialog = quenlo.Dialog(15000);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1013)), L"保存并测试");
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1017)), L"重置为浏览器设置");
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_UNCHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1000))) << "no proxy: edits disabled";
  EXPECT_NE(GetWindowLongA(GetDlgItem(dialog, 1003), GWL_STYLE) & ES_PASSWORD, 0);

  SendMessageA(GetDlgItem(dialog, 1012), BM_CLICK, 0, 0);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1000)));
  Type(dialog, 1000, "proxy.example");
  Type(dialog, 1001, "3128");
  Type(dialog, 1002, "alice");
  Type(dialog, 1003, " pw-secret");
  Type(dialog, 1004, "sproxy");
  Type(dialog, 1005, "443");
  Type(dialog, 1008, "socks.example");
  Type(dialog, 1009, "1080");
  Type(dialog, 1011, "sockspw");
  PostMessageA(GetDlgItem(dialog, 1013), BM_CLICK, 0, 0);

  std::wstring caption;
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 15000, &caption), L"保存成功");
  EXPECT_EQ(caption, L"QuenloSetup");
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 30000), L"代理服务器可用");
  ASSERT_EQ(server.RequestLines().size(), 1u);
  EXPECT_EQ(server.RequestLines()[0], "GET /vellumo/html/testproxy.jsp HTTP/1.1");

  EXPECT_EQ(folder.Read(kConfig),
            "[db]\r\nurl=jdbc:x\r\n\r\n"
            "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=" + std::to_string(server.Port()) +
                "\r\nenableProxy=true\r\n"
                "http.proxyHost=proxy.example\r\nhttp.proxyPort=3128\r\nhttp.proxyUsername=alice\r\n"
                "http.proxyPassword= pw-secret\r\n"  // as typed
                "https.proxyHost=sproxy\r\nhttps.proxyPort=443\r\nhttps.proxyUsername=\r\n"
                "https.proxyPassword=\r\n"
                "socksProxyHost=socks.example\r\nsocksProxyPort=1080\r\nsocksProxyUsername=\r\n"
                "socksProxyPassword=sockspw\r\n\r\n");

  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(quenlo.Ended(10000));
  const std::string output = Output();
  EXPECT_NE(output.find("Status code:[200]"), std::string::npos) << output;
  EXPECT_EQ(output.find("pw-secret"), std::string::npos);
  EXPECT_EQ(output.find("sockspw"), std::string::npos);
}

// The name a screen reader hears for `control` (of any process); empty when
// the system gives none.
std::wstring AccessibleName(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible))))
    return L"";
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  std::wstring text;
  if (SUCCEEDED(accessible->get_accName(self, &name)) && name) text = name;
  SysFreeString(name);
  accessible->Release();
  return text;
}

// Whether this system keeps accessible names given through the annotation
// service: Wine has the service, but it sets nothing.
bool SystemKeepsAccessibleNames() {
  HWND probe = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  AccessibleNames names;
  const bool kept = names.Name(probe, "probe") && AccessibleName(probe) == L"probe";
  names.Clear();
  DestroyWindow(probe);
  return kept;
}

std::wstring Wide(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                                           wide.data(), static_cast<int>(wide.size()))));
  return wide;
}

// The static texts of `dialog`, in the order of its template.
std::vector<std::wstring> LabelTexts(HWND dialog) {
  std::vector<std::wstring> labels;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0) labels.push_back(RunningQuenlo::WindowTextW(child));
  }
  return labels;
}

// Each of the twelve edits is named by its row and its column's header, as
// the dialog shows them, and nothing the dialog shows changes for it.
TEST_F(QuenloProgram, EditsAreNamedByRowAndColumnHeaderAndShowNothingNew) {
  WriteConfig(stand_in::PickFreePort());
  RunningQuenlo quenlo("", folder.File("quenlo-output.txt"));
  HWND dialog = quenlo.Dialog(15000);
  ASSERT_NE(dialog, nullptr);
  const std::vector<std::wstring> labels = LabelTexts(dialog);
  ASSERT_EQ(labels, (std::vector<std::wstring>{L"地址:", L"端口:", L"用户名:", L"密码:", L"http", L"https", L"socks"}));
  const bool keepsNames = SystemKeepsAccessibleNames();
  for (int row = 0; row < kProxyEditRows; ++row) {
    for (int column = 0; column < kProxyEditColumns; ++column) {
      const std::wstring header = labels[static_cast<std::size_t>(column)];
      const std::wstring expected = labels[static_cast<std::size_t>(4 + row)] + L" " + header.substr(0, header.size() - 1);
      EXPECT_EQ(Wide(ProxyEditName(row, column)), expected) << row << "," << column;
      HWND edit = GetDlgItem(dialog, 1000 + 4 * row + column);
      EXPECT_EQ(RunningQuenlo::WindowTextW(edit), L"") << "the name is not the edit's text";
      if (keepsNames) EXPECT_EQ(AccessibleName(edit), expected) << row << "," << column;
    }
  }
  if (!keepsNames) std::printf("note: this system keeps no accessible names (Wine): the names were not read back\n");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(quenlo.Ended(10000));
}

TEST_F(QuenloProgram, LocalServiceDownShowsItCannotBeReachedAndEnterSavesNothing) {
  const int port = stand_in::PickFreePort();  // nothing listens there
  WriteConfig(port);
  RunningQuenlo quenlo("", folder.File("quenlo-output.txt"));
  HWND dialog = quenlo.Dialog(15000);
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, 1013, 0);
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 15000), L"保存成功");
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 30000), L"本地服务无法访问");
  const std::string saved = folder.Read(kConfig);
  EXPECT_NE(saved.find("enableProxy=false\r\n"), std::string::npos);

  // Enter: the default OK closes the dialog without saving.
  SendMessageA(GetDlgItem(dialog, 1012), BM_CLICK, 0, 0);
  Type(dialog, 1000, "unsaved");
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(quenlo.Ended(10000));
  EXPECT_EQ(folder.Read(kConfig), saved);
}

TEST_F(QuenloProgram, UnreadableSettingsFileShowsSaveFailedAndKeepsIt) {
  // A folder in the file's place: it exists but cannot be read.
  folder.Write(kConfig + "\\keep.txt", "keep");
  RunningQuenlo quenlo("", folder.File("quenlo-output.txt"));
  HWND dialog = quenlo.Dialog(15000);
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_COMMAND, 1013, 0);
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 15000), L"保存失败");
  EXPECT_EQ(folder.Read(kConfig + "\\keep.txt"), "keep");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(quenlo.Ended(10000));
}

TEST_F(QuenloProgram, SystemMenuAboutItemOpensTheAboutBox) {
  // String 101, the menu item's text, as the program carries it.
  HMODULE image = LoadLibraryExA(QuenloExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr);
  wchar_t item[64] = {};
  LoadStringW(image, 101, item, 64);
  FreeLibrary(image);
  EXPECT_STREQ(item, L"关于 Quenlo(&A)...");

  RunningQuenlo quenlo("", folder.File("quenlo-output.txt"));
  HWND dialog = quenlo.Dialog(15000);
  ASSERT_NE(dialog, nullptr);
  PostMessageA(dialog, WM_SYSCOMMAND, 16, 0);
  std::wstring caption;
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 15000, &caption), L"Quenlo 1.0 版");
  EXPECT_EQ(caption, L"关于 Quenlo");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(quenlo.Ended(10000));
}

TEST_F(QuenloProgram, ResetToBrowserReloadsHostsAndKeepsWhatTheUserTyped) {
  folder.Write(kConfig,
               "[vellumo]\r\nenableProxy=true\r\nhttp.proxyHost=filehost\r\nhttp.proxyPort=1\r\n");
  internet.Set(kDirect | kAutoDetect, "", "");
  RunningQuenlo quenlo("", folder.File("quenlo-output.txt"));
  HWND dialog = quenlo.Dialog(15000);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_CHECKED);
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1000)), L"filehost");
  Type(dialog, 1002, "typed-user");
  Type(dialog, 1003, "typed-pw");

  // Automatic detection only: the box is unticked, every text stays.
  SendMessageA(GetDlgItem(dialog, 1017), BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_UNCHECKED);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1000)));
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1000)), L"filehost");
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1002)), L"typed-user");

  // A proxy for all: hosts and ports replaced, user name and password kept.
  internet.Set(kDirect | kProxyList, "gate:8080", "");
  SendMessageA(GetDlgItem(dialog, 1017), BM_CLICK, 0, 0);
  EXPECT_EQ(IsDlgButtonChecked(dialog, 1012), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1000)));
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1000)), L"gate");
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1009)), L"8080");
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1002)), L"typed-user");
  EXPECT_EQ(RunningQuenlo::WindowTextW(GetDlgItem(dialog, 1003)), L"typed-pw");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(quenlo.Ended(10000));
}

// The elevated copy, as the "runas" verb starts it, from the installation's
// folder: a genuine request in a section writes exactly the proxy keys into
// the copy's own system.config; any other command line or request is
// refused with its own exit code and changes nothing.
TEST_F(QuenloProgram, ElevatedCopyWritesTheRequestOfItsSectionAndRefusesAnyOther) {
  WriteConfig(8080);
  const std::string installed = folder.File("QuenloSetup.exe");
  ASSERT_TRUE(CopyFileA(QuenloExe().c_str(), installed.c_str(), FALSE));
  const auto runCopy = [&](const std::string& exe, const std::string& arguments) -> DWORD {
    RunningProgram copy(exe, arguments, folder.File("copy-output.txt"));
    if (!copy.Started() || !copy.Ended(15000)) return 0xDEAD;
    return copy.ExitCode();
  };
  ProxyFields fields;
  fields.m_bUseProxy = 1;
  fields.m_strHttpHost = "wine.proxy";
  fields.m_strHttpPort = "3128";
  fields.m_strSocksPassword = "pw";
  const std::string meant = folder.File(kConfig);  // as the tool resolves it from Path
  const SaveRequestSection genuine(EncodeProxySaveRequest(meant, fields));
  ASSERT_TRUE(genuine.IsValid());
  const SaveRequestSection garbage(std::string("VPXS\x01\0\0\0\xff\0\0\0garbage", 19));  // version 1, size 255
  const SaveRequestSection elsewhere(EncodeProxySaveRequest(WineTempFolder().File(kConfig), fields));
  const std::string before = folder.Read(kConfig);

  const struct {
    std::string exe;
    std::string arguments;
    DWORD exitCode;
  } refused[] = {
      {installed, "--elevated-save", kElevatedSaveCommandRefused},
      {installed, "--elevated-save Local\\Other", kElevatedSaveCommandRefused},
      {installed, "--elevated-save " + genuine.Name() + " extra", kElevatedSaveCommandRefused},
      {installed, "--elevated-save Local\\VellumoProxySave-" + std::string(32, '0'), kElevatedSaveRequestRefused},
      {installed, "--elevated-save " + garbage.Name(), kElevatedSaveRequestRefused},
      {installed, "--elevated-save " + elsewhere.Name(), kElevatedSaveTargetRefused},
      {QuenloExe(), "--elevated-save " + genuine.Name(), kElevatedSaveTargetRefused},  // outside the installation
  };
  for (const auto& c : refused) EXPECT_EQ(runCopy(c.exe, c.arguments), c.exitCode) << c.arguments;
  EXPECT_EQ(folder.Read(kConfig), before);
  EXPECT_EQ(FindWindowW(L"#32770", L"代理服务器设置"), nullptr) << "a copy shows no window";

  EXPECT_EQ(runCopy(installed, "--elevated-save " + genuine.Name()), kElevatedSaveDone);
  EXPECT_EQ(folder.Read(kConfig),
            "[db]\r\nurl=jdbc:x\r\n\r\n"
            "[vellumo]\r\nlocalAddr=127.0.0.1\r\nlocalPort=8080\r\nenableProxy=true\r\n"
            "http.proxyHost=wine.proxy\r\nhttp.proxyPort=3128\r\nhttp.proxyUsername=\r\nhttp.proxyPassword=\r\n"
            "https.proxyHost=\r\nhttps.proxyPort=\r\nhttps.proxyUsername=\r\nhttps.proxyPassword=\r\n"
            "socksProxyHost=\r\nsocksProxyPort=\r\nsocksProxyUsername=\r\nsocksProxyPassword=pw\r\n\r\n");
}

// The request's section lets its user do anything and the administrators
// only read it (the copy may run as an administrator other than the user);
// nothing is inherited and no one else is named.
TEST(SaveRequestSectionUnderWine, OnlyTheUserAndTheAdministratorsMayOpenIt) {
  const SaveRequestSection section(EncodeProxySaveRequest("C:\\V\\system.config", ProxyFields()));
  ASSERT_TRUE(section.IsValid());
  ScopedKernelHandle opened(OpenFileMappingA(READ_CONTROL, FALSE, section.Name().c_str()));
  ASSERT_TRUE(opened.IsValid());
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetSecurityInfo(opened.Get(), SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                            nullptr, &descriptor),
            static_cast<DWORD>(ERROR_SUCCESS));
  LPSTR sddl = nullptr;
  ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1,
                                                                   DACL_SECURITY_INFORMATION, &sddl, nullptr));
  const std::string text = sddl;
  LocalFree(sddl);
  LocalFree(descriptor);
  EXPECT_EQ(text.rfind("D:P(A;;", 0), 0u) << text;
  EXPECT_NE(text.find(";;;BA)"), std::string::npos) << text;
  EXPECT_NE(text.find(";;;S-1-5-"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '('), 2) << text;
  EXPECT_EQ(SaveRequestSection(std::string()).IsValid(), false) << "an empty request is no request";
}

// Against the stand-in application server, laid out as the tools' installation.
TEST(QuenloWithStandIn, SaveAndTestShowsTheTestPageAnswerWhateverTheStatus) {
  stand_in::InstallOptions options;
  options.productKey = stand_in::kToolsKey;
  options.tomcatFolder = stand_in::kToolsTomcat;
  stand_in::StandInInstallation server(options);
  ASSERT_TRUE(server.Ready());
  ASSERT_TRUE(server.StartProcess());
  InternetSettings internet;
  internet.Set(kDirect | kAutoDetect, "", "");
  WineTempFolder scratch;

  RunningQuenlo quenlo("", scratch.File("quenlo-output.txt"));
  HWND dialog = quenlo.Dialog(15000);
  ASSERT_NE(dialog, nullptr);
  SendMessageA(GetDlgItem(dialog, 1012), BM_CLICK, 0, 0);
  SendMessageA(GetDlgItem(dialog, 1000), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("gate"));
  PostMessageA(dialog, WM_COMMAND, 1013, 0);
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 15000), L"保存成功");
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 30000),
            L"代理服务器测试成功：本地服务可以访问外部网络。");

  server.SetAnswer("testproxy", reinterpret_cast<const char*>(u8"500\n\n<html>代理错误</html>"));
  PostMessageA(dialog, WM_COMMAND, 1013, 0);
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 15000), L"保存成功");
  EXPECT_EQ(quenlo.AnswerMessageBox(dialog, 30000), L"<html>代理错误</html>");
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(quenlo.Ended(10000));

  EXPECT_NE(server.ReadRequestLog().find("GET /vellumo/html/testproxy.jsp HTTP/1.1"),
            std::string::npos);
  const std::string config = stand_in::ReadWholeFile(server.SystemConfigPath());
  EXPECT_NE(config.find("productName=Vellumo\r\n"), std::string::npos) << "other keys stay";
  EXPECT_NE(config.find("enableProxy=true\r\nhttp.proxyHost=gate\r\n"), std::string::npos)
      << config;
}

}  // namespace
