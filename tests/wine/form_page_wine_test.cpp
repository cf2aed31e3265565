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
const char kPageUrl[] = "http://example.com/页面?a=1&b=2";
const char kPageTitle[] = "中文标题";
const char kPageContent[] = "第一行内容\r\n第二行 <b>粗</b>\r\n";
// How the control logs the page's content (line breaks escaped).
const char kLoggedContent[] = "第一行内容\\r\\n第二行 <b>粗</b>\\r\\n";

// The web-page entry page: the three fields, the hide/show input, and
// decoys that differ from a field only in the letter case of the name or in
// the tag.
const char kEntryPage[] =
    "page addRecordWebPage.jsp\n"
    "title 网页快照保存页\n"
    "element INPUT webpageurl\n"
    "element INPUT WebPageURL\n"
    "element DIV webpagetitle\n"
    "element INPUT webpagetitle\n"
    "element TEXTAREA webpagecontent\n"
    "element INPUT nHideCurWind\n";

// The entry page's fields as filled with the captured page.
const std::vector<std::string> kFilledFields = {
    std::string("set input webpageurl ") + kPageUrl,
    std::string("set input webpagetitle ") + kPageTitle,
    std::string("set textarea webpagecontent ") + kLoggedContent,
};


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
    // Every completed document, also a reloaded one, got the script-error
    // handler at once.
    // Its document is the completed browser's: a frame's own for a frame
    // ("b<n> frame <i> complete").
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t complete = lines[i].find("complete ");
      if (complete == std::string::npos) continue;
      const std::string b = lines[i].substr(0, lines[i].find(' ') + 1);
      const std::string document = lines[i].substr(0, complete);
      std::string next;
      for (std::size_t j = i + 1; j < lines.size() && next.empty(); ++j)
        if (lines[j].compare(0, b.size(), b) == 0) next = lines[j];
      EXPECT_EQ(next, document + kScriptErrorHandler) << lines[i];
    }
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
  // Takes over the session and preloads both form windows.
  std::string SessionRefresh() { return RunToolbar("--message refresh --sender 1 --field JSESSIONID=standin-session"); }
  // Takes over the session only (the window preference is not set).
  std::string SessionOnly() {
    return RunToolbar("--message open --sender 1 --field 1 --field http://p/ --field t --field JSESSIONID=standin-session");
  }
  // An automatic save of the captured page that the server refuses, so the
  // page is handed over to a form window.
  void FailedSave(int sender) {
    ASSERT_TRUE(server->SetAnswer("record", "500\n\nbroken"));
    const std::string block = "1\r\n" + std::string(kPageUrl) + "\r\n" + kPageTitle + "\r\n" + kPageContent;
    const std::string file = scratch.Write("block" + std::to_string(sender) + ".txt", block);
    EXPECT_EQ(RunToolbar("--message autosave --sender " + std::to_string(sender) + " --block-file \"" + file + "\""),
              "result 1\r\n");
  }
  // The log's lines of control `b` after its first line equal to `from`.
  std::vector<std::string> LinesOf(const std::string& b, const std::string& from = {}) const {
    std::vector<std::string> lines;
    bool started = from.empty();
    for (const std::string& line : browser.LogLines()) {
      if (line.compare(0, b.size(), b) != 0) continue;
      if (started) lines.push_back(line.substr(b.size()));
      started = started || line == b + from;
    }
    return lines;
  }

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

  // The two preloaded windows once both are there. (An add-record window
  // carries the template's caption until its own is set.)
  bool WaitForPreloadedWindows(HWND& entry, HWND& addRecord) const {
    return WaitFor([&] {
      const auto entries = FormWindows("网页快照保存", false);
      const auto addRecords = FormWindows("添加数据", false);
      entry = entries.size() == 1 ? entries[0] : nullptr;
      addRecord = addRecords.size() == 1 ? addRecords[0] : nullptr;
      return entry && addRecord;
    });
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
  browser.SetPages(
      "page addRecordNormal.jsp\ntitle 添加记录\nelement INPUT fieldA\nframe http://127.0.0.1:9/banner.jsp\n"
      "page banner.jsp\ntitle 横幅\n");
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
  // The frame's document got its own handler.
  EXPECT_TRUE(browser.Logged(b + "frame 1 complete http://127.0.0.1:9/banner.jsp")) << browser.Log();
  EXPECT_TRUE(browser.Logged(b + "frame 1 " + kScriptErrorHandler)) << browser.Log();

  ExitManager();
}

TEST_F(FormPageProgram, AFailedSaveFillsAFreshWindowFourSecondsAfterLoadingAndThePreloadedOneAtOnce) {
  browser.SetPages(kEntryPage);
  ASSERT_TRUE(server->StartProcess());
  StartManager();
  SessionOnly();
  FailedSave(3);

  // A fresh window: the entry page is loaded first.
  HWND fresh = WaitForFormWindow("网页快照保存", true);
  ASSERT_NE(fresh, nullptr);
  const std::string b = TestBrowserControl::PrefixOf(fresh);
  const std::string entry = Address("addRecordWebPage.jsp");
  ASSERT_TRUE(browser.WaitForLog(b + "script javascript setoutvar()")) << browser.Log();
  const DWORD loaded = GetTickCount();
  ASSERT_TRUE(browser.WaitForLog(b + "script javascript setvarcontent()", 10000)) << browser.Log();
  EXPECT_GE(GetTickCount() - loaded, 3500u);
  EXPECT_EQ(LinesOf(b, "complete " + entry),
            (std::vector<std::string>{kScriptErrorHandler, "script javascript setoutvar()", kFilledFields[0],
                                      kFilledFields[1], kFilledFields[2], "script javascript setvarcontent()"}))
      << browser.Log();

  // The next page is shown in the window preloaded meanwhile: filled at once,
  // with "setoutvar()" only.
  HWND preloaded = WaitForFormWindow("网页快照保存", false);
  ASSERT_NE(preloaded, nullptr);
  const std::string p = TestBrowserControl::PrefixOf(preloaded);
  ASSERT_TRUE(browser.WaitForLog(p + "complete " + entry)) << browser.Log();
  FailedSave(4);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(preloaded) != FALSE; }));
  ASSERT_TRUE(browser.WaitForLog(p + "script javascript setoutvar()", 2000)) << browser.Log();
  Sleep(4500);
  EXPECT_EQ(LinesOf(p, kScriptErrorHandler),
            (std::vector<std::string>{kFilledFields[0], kFilledFields[1], kFilledFields[2],
                                      "script javascript setoutvar()"}))
      << browser.Log();

  ExitManager();
}

TEST_F(FormPageProgram, ASendersWindowIsRefilledWithItsNewPage) {
  browser.SetPages(kEntryPage);
  ASSERT_TRUE(server->StartProcess());
  SetUserString(stand_in::kServiceManagerKey, "showdlg", "1");
  StartManager();
  EXPECT_EQ(RunToolbar("--message open --sender 6 --field 0 --field http://old/ --field 旧标题 "
                       "--field JSESSIONID=standin-session"),
            "result 1\r\n");
  HWND window = WaitForFormWindow("网页快照保存", true);
  ASSERT_NE(window, nullptr);
  const std::string b = TestBrowserControl::PrefixOf(window);
  ASSERT_TRUE(browser.WaitForLog(b + "complete " + Address("addRecordWebPage.jsp"))) << browser.Log();

  const std::string block = "1\r\n" + std::string(kPageUrl) + "\r\n" + kPageTitle + "\r\n" + kPageContent;
  const std::string file = scratch.Write("refill.txt", block);
  EXPECT_EQ(RunToolbar("--message autosave --sender 6 --block-file \"" + file + "\""), "result 1\r\n");
  ASSERT_TRUE(browser.WaitForLog(b + "script javascript setvarcontent()")) << browser.Log();
  EXPECT_EQ(LinesOf(b, kScriptErrorHandler),
            (std::vector<std::string>{kFilledFields[0], kFilledFields[1], kFilledFields[2],
                                      "script javascript setvarcontent()"}))
      << browser.Log();
  EXPECT_TRUE(server->ReadRecords().empty());  // refilled, not saved

  ExitManager();
}

TEST_F(FormPageProgram, ThePageHidesAndShowsItsWindowThroughItsHiddenInput) {
  browser.SetPages(
      "page addRecordNormal.jsp\n"
      "element INPUT nHideCurWind\n"
      "after 1000 set nHideCurWind hide\n"
      "after 3000 set nHideCurWind show\n");
  StartManager();
  RunToolbar("--message add --sender 5 --field JSESSIONID=standin-session");
  HWND window = WaitForFormWindow("添加数据", true);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(window); }, 5000));
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != FALSE; }, 6000));
  Sleep(700);  // shown for good: the value stays "show"
  EXPECT_TRUE(IsWindowVisible(window));
  ExitManager();
}

TEST_F(FormPageProgram, AMaintenancePageIsReloadedWhenItsWindowIsShown) {
  browser.SetPages("page addRecordNormal.jsp\ntitle 系统正在维护\n");
  StartManager();
  SessionRefresh();
  HWND preloaded = WaitForFormWindow("添加数据", false);
  ASSERT_NE(preloaded, nullptr);
  const std::string b = TestBrowserControl::PrefixOf(preloaded);
  const std::string address = Address("addRecordNormal.jsp");
  ASSERT_TRUE(browser.WaitForLog(b + "complete " + address)) << browser.Log();
  EXPECT_FALSE(browser.Logged(b + "refresh " + address));

  RunToolbar("--message add --sender 5 --field JSESSIONID=standin-session");
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(preloaded) != FALSE; }));
  EXPECT_TRUE(browser.WaitForLog(b + "refresh " + address)) << browser.Log();
  EXPECT_TRUE(WaitFor([&] { return browser.CountLogged(b + "complete " + address) == 2; })) << browser.Log();
  ExitManager();
}

struct SuccessCase {
  const char* address;
  bool reloadsPreloadedWindows;
};

TEST_F(FormPageProgram, TheSuccessAddressClosesTheWindowAndReloadsThePreloadedOnesUnlessItCarriesAnErrorCode) {
  const std::vector<SuccessCase> cases = {
      {"/vellumo/html/form/addRecordWebPageSuccess.jsp?id=7", true},
      {"/vellumo/html/form/addRecordWebPageSuccess.jsp?errorcode=2", false},
  };
  ASSERT_TRUE(server->StartProcess());
  StartManager();
  for (const SuccessCase& c : cases) {
    // The page saves as soon as it is filled.
    browser.SetPages(std::string(kEntryPage) + "script setoutvar() navigate " + server->BaseUrl() + c.address + "\n");
    SessionRefresh();
    HWND entry = nullptr, addRecord = nullptr;
    ASSERT_TRUE(WaitForPreloadedWindows(entry, addRecord));
    ASSERT_TRUE(browser.WaitForLog(TestBrowserControl::PrefixOf(entry) + "complete " + Address("addRecordWebPage.jsp")))
        << browser.Log();
    const std::string a = TestBrowserControl::PrefixOf(addRecord);
    const int addRecordReloads = browser.CountLogged(a + "refresh " + Address("addRecordNormal.jsp"));
    FailedSave(8);

    // The preloaded entry window was shown, saved and closed; a new one is preloaded.
    const std::string b = TestBrowserControl::PrefixOf(entry);
    ASSERT_TRUE(browser.WaitForLog(b + "complete " + server->BaseUrl() + c.address)) << browser.Log();
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(entry); }, 5000)) << c.address;
    HWND next = WaitForFormWindow("网页快照保存", false);
    ASSERT_NE(next, nullptr);
    const std::string n = TestBrowserControl::PrefixOf(next);
    ASSERT_TRUE(browser.WaitForLog(n + "complete " + Address("addRecordWebPage.jsp")));
    Sleep(500);
    EXPECT_EQ(browser.Logged(n + "refresh " + Address("addRecordWebPage.jsp")), c.reloadsPreloadedWindows)
        << c.address << "\n" << browser.Log();
    EXPECT_EQ(browser.CountLogged(a + "refresh " + Address("addRecordNormal.jsp")) - addRecordReloads,
              c.reloadsPreloadedWindows ? 1 : 0)
        << c.address << "\n" << browser.Log();
    EXPECT_TRUE(FormWindows("网页快照保存", true).empty());
  }
  ExitManager();
}

TEST_F(FormPageProgram, ALoginAddressClearsThePagesReadinessSoNoScriptIsCalled) {
  // The entry page loads, then the server sends it to its login page, whose
  // address names the entry page after "service=".
  browser.SetPages("page login.jsp\ntitle 登录\nelement INPUT username\n" + std::string(kEntryPage) +
                   "after 300 navigate " + server->BaseUrl() + "/vellumo/login.jsp?service=" +
                   Address("addRecordWebPage.jsp") + "\n");
  ASSERT_TRUE(server->StartProcess());
  StartManager();
  SessionRefresh();
  HWND entry = nullptr, addRecord = nullptr;
  ASSERT_TRUE(WaitForPreloadedWindows(entry, addRecord));
  const std::string b = TestBrowserControl::PrefixOf(entry);
  ASSERT_TRUE(browser.WaitForLog(b + "complete " + server->BaseUrl() + "/vellumo/login.jsp?service=" +
                                 Address("addRecordWebPage.jsp")))
      << browser.Log();

  FailedSave(9);
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(entry) != FALSE; }));
  Sleep(1000);
  for (const std::string& line : LinesOf(b)) EXPECT_EQ(line.find("script "), std::string::npos) << line;
  ExitManager();
}

TEST_F(FormPageProgram, AWindowClosedWhileItsPageIsLoadingGoesWithoutHarm) {
  browser.SetPages("page addRecordNormal.jsp\ndelay 3000\n");
  StartManager();
  RunToolbar("--message add --sender 5 --field JSESSIONID=standin-session");
  HWND window = WaitForFormWindow("添加数据", true);
  ASSERT_NE(window, nullptr);
  const std::string b = TestBrowserControl::PrefixOf(window);
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(window); }, 5000));
  EXPECT_FALSE(browser.Logged(b + "complete " + Address("addRecordNormal.jsp")));
  Sleep(3000);  // past the load's end
  DWORD_PTR answer = 0;
  EXPECT_NE(SendMessageTimeoutA(mainWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0);
  EXPECT_TRUE(browser.Logged(b + "released")) << browser.Log();
  ExitManager();
}

struct KeyCase {
  WPARAM key;
  const char* logged;  // virtual key and the control's answer
};

TEST_F(FormPageProgram, KeysGoToThePageFirstAndOfWhatItLeavesEnterDoesNothingAndEscapeCloses) {
  browser.SetPages("page addRecordNormal.jsp\nelement INPUT fieldA\nelement INPUT fieldB\n");
  StartManager();
  RunToolbar("--message add --sender 5 --field JSESSIONID=standin-session");
  HWND window = WaitForFormWindow("添加数据", true);
  ASSERT_NE(window, nullptr);
  const std::string b = TestBrowserControl::PrefixOf(window);
  ASSERT_TRUE(browser.WaitForLog(b + "complete " + Address("addRecordNormal.jsp")));
  HWND page = GetWindow(GetDlgItem(window, 1016), GW_CHILD);

  const std::vector<KeyCase> cases = {
      {VK_TAB, "09 taken"}, {VK_DELETE, "2E taken"}, {'C', "43 taken"}, {VK_RETURN, "0D declined"}};
  for (const KeyCase& c : cases) {
    PostMessageA(page, WM_KEYDOWN, c.key, 1);
    EXPECT_TRUE(browser.WaitForLog(b + "key down " + c.logged, 5000)) << c.logged << "\n" << browser.Log();
  }
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  EXPECT_TRUE(IsWindowVisible(window));  // Enter did nothing

  PostMessageA(page, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(browser.WaitForLog(b + "key down 1B declined", 5000)) << browser.Log();
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(window); }, 5000));
  ExitManager();
}

}  // namespace
