// The page capture of VellumoAppServiceSetup.exe driven as the browser
// toolbar drives it: the test toolbar program writes the blocks and sends the
// messages to the running program, over an installation of the stand-in
// application server.
#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "service_manager_program.h"
#include "stand_in_control.h"
#include "wine_test_support.h"

namespace {

constexpr WPARAM kCmdExit = 32774;
const char kProduct[] = "维测捕获";

int CountVisible(const std::vector<HWND>& windows, bool visible) {
  int count = 0;
  for (HWND window : windows) count += (IsWindowVisible(window) != FALSE) == visible;
  return count;
}

std::string ProductValue(const std::string& name) {
  char value[256] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(HKEY_CURRENT_USER, stand_in::kServiceManagerKey, name.c_str(), RRF_RT_REG_SZ, nullptr, value,
                   &size) != ERROR_SUCCESS)
    return "<none>";
  return value;
}

void SetProductValue(const std::string& name, const std::string& value) {
  RegSetKeyValueA(HKEY_CURRENT_USER, stand_in::kServiceManagerKey, name.c_str(), REG_SZ, value.c_str(),
                  static_cast<DWORD>(value.size() + 1));
}

// The program's page spool: "VellumoAppStore\PageSpool" in the user's local
// application data.
std::string SpoolFolder() {
  char localData[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, localData);
  return std::string(localData) + "\\VellumoAppStore\\PageSpool";
}

std::vector<std::string> SpoolFiles() {
  std::vector<std::string> files;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA((SpoolFolder() + "\\page*.spool").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do files.push_back(SpoolFolder() + "\\" + found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return files;
}

void EmptySpool() {
  for (const std::string& file : SpoolFiles()) DeleteFileA(file.c_str());
}

class PageCaptureProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    stand_in::InstallOptions options;
    options.productName = kProduct;
    server = std::make_unique<stand_in::StandInInstallation>(options);
    ASSERT_TRUE(server->Ready());
    manager = std::make_unique<ManagerProcess>("", server->Folder());
    ASSERT_TRUE(manager->Started());
    ASSERT_TRUE(WaitFor([&] { return (mainWindow = FindWindowA(nullptr, Title().c_str())) != nullptr; }));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(mainWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
  }
  void TearDown() override {
    manager.reset();
    server.reset();
  }

  std::string Title() const { return std::string(kProduct) + "服务管理器"; }

  // The toolbar has its answer before the window acts on it: the program's
  // windows of `caption` once there are `count` of them, `visible` shown.
  std::vector<HWND> WindowsOnceThere(const std::string& caption, std::size_t count, int visible) {
    std::vector<HWND> windows;
    EXPECT_TRUE(WaitFor([&] {
      windows = TopLevelWindows(manager->Id(), "", caption);
      return windows.size() == count && CountVisible(windows, true) == visible;
    })) << caption << ": " << windows.size() << " windows, " << CountVisible(windows, true) << " shown";
    return windows;
  }

  // Starts the test toolbar with `arguments`; its result line goes to a file.
  std::unique_ptr<ProgramProcess> StartToolbar(const std::string& arguments) {
    ++toolbarRuns;
    return std::make_unique<ProgramProcess>(VELLUMO_TEST_TOOLBAR_EXE,
                                     "--title \"" + Title() + "\" --out \"" + ResultFile() + "\" " + arguments,
                                     server->Folder());
  }
  std::string ResultFile() const { return scratch.File("toolbar" + std::to_string(toolbarRuns) + ".txt"); }
  // Runs the test toolbar to its end; its result line.
  std::string RunToolbar(const std::string& arguments) {
    auto toolbar = StartToolbar(arguments);
    if (!toolbar->Ended(20000)) return "<still running>";
    return stand_in::ReadWholeFile(ResultFile());
  }

  WineTempFolder scratch;
  SavedUserKey productKey{stand_in::kServiceManagerKey};  // showdlg, autoflag: as they were
  std::unique_ptr<stand_in::StandInInstallation> server;
  std::unique_ptr<ManagerProcess> manager;
  HWND mainWindow = nullptr;
  int toolbarRuns = 0;
};

TEST_F(PageCaptureProgram, SessionRefreshPreloadsBothFormWindowsHidden) {
  EXPECT_EQ(RunToolbar("--message refresh --sender 2 --field \"a=1; JSESSIONID=standin-session\""), "result 1\r\n");
  const auto addRecord = WindowsOnceThere("添加数据", 1, 0);
  const auto entry = WindowsOnceThere("网页快照保存", 1, 0);

  // Again: the same two windows are reloaded, none is added.
  EXPECT_EQ(RunToolbar("--message refresh --sender 2 --field \"JSESSIONID=standin-session\""), "result 1\r\n");
  EXPECT_EQ(TopLevelWindows(manager->Id(), "", "添加数据"), addRecord);
  EXPECT_EQ(TopLevelWindows(manager->Id(), "", "网页快照保存"), entry);
}

TEST_F(PageCaptureProgram, AddRecordShowsOneWindowAndLeavesOneHiddenAndTheProgramEndsCleanly) {
  EXPECT_EQ(RunToolbar("--message add --sender 5 --field \"JSESSIONID=standin-session\""), "result 1\r\n");
  auto windows = WindowsOnceThere("添加数据", 2, 1);

  EXPECT_EQ(RunToolbar("--message add --sender 5 --field \"JSESSIONID=standin-session\""), "result 1\r\n");
  windows = WindowsOnceThere("添加数据", 3, 2);

  // Closing both shown windows within 100 ms destroys both.
  for (HWND window : windows)
    if (IsWindowVisible(window)) PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_TRUE(WaitFor([&] { return TopLevelWindows(manager->Id(), "", "添加数据").size() == 1u; }, 5000));

  RunToolbar("--message add --sender 5 --field \"JSESSIONID=standin-session\"");
  PostMessageA(mainWindow, WM_COMMAND, kCmdExit, 0);
  ASSERT_TRUE(manager->Ended(10000));
  EXPECT_EQ(manager->ExitCode(), 0u);
}

// The longest text of the box's static controls: its message.
std::string BoxMessage(HWND box) {
  std::string longest;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    const std::string text = TextOf(child);
    if (lstrcmpiA(className, "Static") == 0 && text.size() > longest.size()) longest = text;
  }
  return longest;
}

TEST_F(PageCaptureProgram, AMissingBlockIsAnsweredAtOnceAndTheBoxTellsTheSystemsText) {
  SetProductValue("autoflag", "1");
  for (const char* message : {"clear", "autosave"}) {
    SCOPED_TRACE(message);
    auto toolbar = StartToolbar(std::string("--message ") + message + " --sender 77 --no-block");
    // The toolbar has its answer while the box is still shown.
    ASSERT_TRUE(toolbar->Ended());
    EXPECT_EQ(stand_in::ReadWholeFile(ResultFile()), "result 1\r\n");
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      for (HWND candidate : TopLevelWindows(manager->Id(), "#32770", ""))
        if (candidate != mainWindow && IsWindowVisible(candidate)) box = candidate;
      return box != nullptr;
    }));
    // ERROR_FILE_NOT_FOUND in the system's words, whatever the language.
    EXPECT_GE(BoxMessage(box).size(), 4u) << BoxMessage(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
  }
  EXPECT_EQ(ProductValue("autoflag"), "1");

  // With its block the session is forgotten.
  EXPECT_EQ(RunToolbar("--message clear --sender 77"), "result 1\r\n");
  EXPECT_TRUE(WaitFor([] { return ProductValue("autoflag") == "0"; }));
}

TEST_F(PageCaptureProgram, AnAutosaveIsAnsweredAtOnceWhileTheServerTakesSecondsAndTheRecordStillArrives) {
  ASSERT_TRUE(server->SetOptions("--answer-delay=2000\n"));
  ASSERT_TRUE(server->StartProcess());
  EXPECT_EQ(RunToolbar("--message refresh --sender 3 --field \"JSESSIONID=standin-session\""), "result 1\r\n");
  const std::string result =
      RunToolbar("--time --message autosave --sender 3 --field 1 --field http://slow/ --field 慢 --field 内容");
  ASSERT_EQ(result.rfind("result 1 ms ", 0), 0u) << result;
  // Each of the four lookups and the POST takes two seconds at the server.
  EXPECT_LT(std::stoul(result.substr(12)), 1000ul) << result;
  // The window keeps answering while the worker waits for the server.
  DWORD_PTR ignored = 0;
  EXPECT_NE(SendMessageTimeoutA(mainWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &ignored), 0);

  std::vector<stand_in::KeptRecord> records;
  ASSERT_TRUE(WaitFor([&] { return !(records = server->ReadRecords()).empty(); }, 40000));
  ASSERT_EQ(records.size(), 1u);
  const auto utf8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
  EXPECT_NE(records[0].body.find("<![CDATA[0\r\n" + utf8(u8"内容") + "]]>"), std::string::npos) << records[0].body;
}

TEST_F(PageCaptureProgram, AutosaveBlockReachesTheRestServiceAsOneRecordWithTheExactText) {
  ASSERT_TRUE(server->StartProcess());
  EXPECT_EQ(RunToolbar("--message refresh --sender 3 --field \"JSESSIONID=standin-session\""), "result 1\r\n");
  // The block in the ANSI code page, as the toolbar writes it; the content
  // holds separators of its own.
  const std::string block = "1\r\nhttp://example.com/页面?a=1&b=2\r\n中文标题\r\n第一行内容\r\n第二行 <b>粗</b>\r\n";
  const std::string blockFile = scratch.Write("block.txt", block);
  EXPECT_EQ(RunToolbar("--message autosave --sender 3 --block-file \"" + blockFile + "\""), "result 1\r\n");

  std::vector<stand_in::KeptRecord> records;
  ASSERT_TRUE(WaitFor([&] { return !(records = server->ReadRecords()).empty(); }));
  Sleep(500);  // nothing else may follow
  records = server->ReadRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0].target.find(std::string("/records?serviceId=") + stand_in::kStandInRecordServiceId),
            std::string::npos);
  const std::string& body = records[0].body;
  const auto utf8 = [](const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); };
  EXPECT_NE(body.find("<![CDATA[0\r\n" + utf8(u8"第一行内容\r\n第二行 <b>粗</b>\r\n") + "]]>"), std::string::npos)
      << body;
  EXPECT_NE(body.find("<![CDATA[" + utf8(u8"中文标题") + "]]>"), std::string::npos) << body;
  EXPECT_NE(body.find("<![CDATA[" + utf8(u8"http://example.com/页面?a=1&b=2") + "]]>"), std::string::npos) << body;
  EXPECT_TRUE(TopLevelWindows(manager->Id(), "", "网页快照保存").empty() ||
              CountVisible(TopLevelWindows(manager->Id(), "", "网页快照保存"), true) == 0);  // nothing handed over
}

TEST_F(PageCaptureProgram, ARefusedSaveIsHandedOverToAShownFormWindow) {
  ASSERT_TRUE(server->StartProcess());
  ASSERT_TRUE(server->SetAnswer("record", "500\n\nbroken"));
  RunToolbar("--message refresh --sender 4 --field \"JSESSIONID=standin-session\"");
  EXPECT_EQ(RunToolbar("--message autosave --sender 4 --field 1 --field http://p/ --field 标题 --field 正文"),
            "result 1\r\n");
  // The worker's hand-over shows a form window and leaves a preloaded one.
  // The replacement preload is created just after the shown window: wait for both.
  EXPECT_TRUE(WaitFor([&] {
    const auto windows = TopLevelWindows(manager->Id(), "", "网页快照保存");
    return CountVisible(windows, true) == 1 && CountVisible(windows, false) == 1;
  }));
  EXPECT_EQ(CountVisible(TopLevelWindows(manager->Id(), "", "网页快照保存"), true), 1);
  EXPECT_EQ(CountVisible(TopLevelWindows(manager->Id(), "", "网页快照保存"), false), 1);
  EXPECT_EQ(server->ReadRecords().size(), 1u);
}

TEST_F(PageCaptureProgram, ASenderWithAWindowIsRefilledInsteadOfSaved) {
  ASSERT_TRUE(server->StartProcess());
  SetProductValue("showdlg", "1");
  EXPECT_EQ(RunToolbar("--message open --sender 6 --field 0 --field http://p/ --field 标题 "
                       "--field \"JSESSIONID=standin-session\""),
            "result 1\r\n");
  // The shown window and the preloaded one that replaces it.
  const auto windows = WindowsOnceThere("网页快照保存", 2, 1);

  SetProductValue("showdlg", "0");
  EXPECT_EQ(RunToolbar("--message autosave --sender 6 --field 1 --field http://q/ --field 新 --field 内容"),
            "result 1\r\n");
  // Another sender is saved; the window handles the two in order.
  EXPECT_EQ(RunToolbar("--message autosave --sender 7 --field 1 --field http://q/ --field 新 --field 内容"),
            "result 1\r\n");
  ASSERT_TRUE(WaitFor([&] { return server->ReadRecords().size() == 1u; }));
  Sleep(300);
  EXPECT_EQ(server->ReadRecords().size(), 1u);
  EXPECT_EQ(TopLevelWindows(manager->Id(), "", "网页快照保存").size(), windows.size());
}

// The pages' titles in the records the stand-in server received.
std::vector<std::string> RecordTitles(const std::vector<stand_in::KeptRecord>& records) {
  std::vector<std::string> titles;
  for (const auto& record : records) {
    const std::size_t start = record.body.find("<pagetitle><![CDATA[");
    const std::size_t end = record.body.find("]]></pagetitle>");
    titles.push_back(start == std::string::npos || end == std::string::npos
                         ? "<none>"
                         : record.body.substr(start + 20, end - start - 20));
  }
  std::sort(titles.begin(), titles.end());
  return titles;
}

std::string Utf8Text(const char8_t* text) { return reinterpret_cast<const char*>(text); }

class SessionEndProgram : public PageCaptureProgram {
 protected:
  // Two pages the slow server has not taken: one in the worker's hands, one queued.
  void QueueTwoPagesOnASlowServer() {
    EmptySpool();
    ASSERT_TRUE(server->SetOptions("--answer-delay=20000\n"));
    ASSERT_TRUE(server->StartProcess());
    EXPECT_EQ(RunToolbar("--message refresh --sender 3 --field \"JSESSIONID=standin-session\""), "result 1\r\n");
    EXPECT_EQ(RunToolbar("--message autosave --sender 3 --field 1 --field http://spool/1 --field 待存一 --field 内容"),
              "result 1\r\n");
    EXPECT_EQ(RunToolbar("--message autosave --sender 3 --field 1 --field http://spool/2 --field 待存二 --field 内容"),
              "result 1\r\n");
  }
  // The next start, with a fast server: both pages are saved and leave the spool.
  void ExpectBothSavedAtTheNextStart() {
    ASSERT_TRUE(server->SetOptions(""));
    manager = std::make_unique<ManagerProcess>("", server->Folder());
    ASSERT_TRUE(manager->Started());
    std::vector<stand_in::KeptRecord> records;
    ASSERT_TRUE(WaitFor([&] { return (records = server->ReadRecords()).size() >= 2u; }, 30000));
    EXPECT_EQ(RecordTitles(records), (std::vector<std::string>{Utf8Text(u8"待存一"), Utf8Text(u8"待存二")}));
    EXPECT_TRUE(WaitFor([] { return SpoolFiles().empty(); }));
    EmptySpool();
  }
};

TEST_F(SessionEndProgram, AProgramKilledOneSecondAfterTheQueryLosesNoQueuedPage) {
  QueueTwoPagesOnASlowServer();
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutA(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer), 0);
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
  // What the user's "shut down anyway" does to a program that still saves.
  Sleep(1000);
  manager.reset();
  EXPECT_EQ(SpoolFiles().size(), 2u);
  EXPECT_TRUE(server->ReadRecords().empty());
  ExpectBothSavedAtTheNextStart();
}

TEST_F(SessionEndProgram, TheRestartManagerClosesTheProgramWithItsPagesSpooled) {
  QueueTwoPagesOnASlowServer();
  // The close box hides the shown window; the program stays.
  DWORD_PTR answer = 0;
  ASSERT_NE(SendMessageTimeoutA(mainWindow, WM_USER + 30, 0, 0, SMTO_NORMAL, 5000, &answer), 0);  // toggle
  ASSERT_TRUE(IsWindowVisible(mainWindow));
  // The dialog answers WM_CLOSE with a posted IDCANCEL.
  ASSERT_NE(SendMessageTimeoutA(mainWindow, WM_CLOSE, 0, 0, SMTO_NORMAL, 5000, &answer), 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(mainWindow); }));
  EXPECT_FALSE(manager->Ended(0));

  // An installer's update asks it to close.
  ASSERT_NE(SendMessageTimeoutA(mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 5000, &answer),
            0);
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
  EXPECT_EQ(SpoolFiles().size(), 2u);
  const DWORD start = GetTickCount();
  ASSERT_NE(SendMessageTimeoutA(mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_NORMAL, 20000, &answer), 0);
  EXPECT_LT(GetTickCount() - start, 10000u);  // the short bounded wait, not the server's time
  ASSERT_TRUE(manager->Ended(10000));
  EXPECT_EQ(manager->ExitCode(), 0u);
  EXPECT_EQ(SpoolFiles().size(), 2u);
  EXPECT_TRUE(server->ReadRecords().empty());
  ExpectBothSavedAtTheNextStart();
}

}  // namespace
