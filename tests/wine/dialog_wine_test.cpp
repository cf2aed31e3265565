// The dialog layer against real dialogs under Wine: creation from a template,
// data exchange, dispatch, timers, OK/Cancel, the message loop, the bitmap button.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "application.h"
#include "bitmap_button.h"
#include "dialog.h"
#include "dialog_wine_test_ids.h"

namespace {

constexpr UINT kProbeMessage = WM_APP + 5;
constexpr UINT_PTR kTestTimer = 7;

// A dialog that records what reaches its handlers.
class ProbeDialog : public Dialog {
 public:
  ProbeDialog() : Dialog(IDD_TEST) {}

  std::string text = "中文 text";
  int checked = 1;
  std::string textSeenAtInit;
  std::vector<std::string> events;
  std::function<void(ProbeDialog&)> onTimer;
  std::function<void(ProbeDialog&)> onCancel;
  UINT_PTR timerToStart = 0;

  using Dialog::AppendSystemMenuItem;

 protected:
  void DoDataExchange(DataExchange& exchange) override {
    exchange.Text(IDC_TEST_EDIT, text);
    exchange.Check(IDC_TEST_CHECK, checked);
  }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    textSeenAtInit = ItemText(IDC_TEST_EDIT);
    events.push_back("init");
    if (timerToStart) SetTimer(timerToStart, 10);
    return true;
  }
  bool OnCommand(int id, int notifyCode, HWND) override {
    if (id == IDC_TEST_EDIT) return false;  // its change and focus notices are noise here
    events.push_back("command " + std::to_string(id) + " " + std::to_string(notifyCode));
    return true;
  }
  void OnTimer(UINT_PTR id) override {
    events.push_back("timer " + std::to_string(id));
    if (onTimer) onTimer(*this);
  }
  void OnOK() override {
    events.push_back("ok");
    Dialog::OnOK();
  }
  void OnCancel() override {
    events.push_back("cancel");
    if (onCancel)
      onCancel(*this);
    else
      Dialog::OnCancel();
  }
  bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
    if (message == kProbeMessage) {
      *result = static_cast<LRESULT>(wParam) * 2;
      return true;
    }
    if (message == WM_QUERYDRAGICON) {
      *result = 0x1234;
      return true;
    }
    return false;
  }
  void OnDestroy() override { events.push_back("destroy"); }
};

// Pumps this thread's messages for a while, as the program's loop would.
void PumpMessages(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  MSG message;
  while (GetTickCount() < end) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (Dialog::PreTranslateMessage(&message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(5);
  }
}

TEST(ModalDialog, TimerDrivenEditsComeBackThroughOkAndDataExchange) {
  ProbeDialog dialog;
  dialog.timerToStart = kTestTimer;
  dialog.onTimer = [](ProbeDialog& d) {
    d.KillTimer(kTestTimer);
    d.SetItemText(IDC_TEST_EDIT, "已修改 changed");
    d.SetCheckState(IDC_TEST_CHECK, BST_UNCHECKED);
    PostMessageA(d.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };

  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.textSeenAtInit, "中文 text");  // UpdateData(false) at initialisation
  EXPECT_EQ(dialog.text, "已修改 changed");
  EXPECT_EQ(dialog.checked, 0);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "timer 7", "ok", "destroy"}));
  EXPECT_EQ(dialog.Handle(), nullptr);
}

TEST(ModalDialog, CancelEndsWithoutReadingTheControls) {
  ProbeDialog dialog;
  dialog.timerToStart = kTestTimer;
  dialog.onTimer = [](ProbeDialog& d) {
    d.KillTimer(kTestTimer);
    d.SetItemText(IDC_TEST_EDIT, "discarded");
    PostMessageA(d.Handle(), WM_CLOSE, 0, 0);  // the close box
  };

  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.text, "中文 text");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "timer 7", "cancel", "destroy"}));
}

TEST(ModalDialog, MissingTemplateFailsWithoutCallingHandlers) {
  class Missing : public Dialog {
   public:
    Missing() : Dialog(4711) {}
  } missing;
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_FALSE(missing.Create());
  EXPECT_EQ(missing.Handle(), nullptr);
}

TEST(ModelessDialog, DispatchesCommandsUserMessagesAndDirectResults) {
  ProbeDialog dialog;
  ASSERT_TRUE(dialog.Create());
  HWND window = dialog.Handle();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));  // the template is not visible
  EXPECT_FALSE(dialog.IsModal());
  EXPECT_EQ(dialog.ItemText(IDC_TEST_EDIT), "中文 text");
  EXPECT_EQ(dialog.CheckState(IDC_TEST_CHECK), BST_CHECKED);

  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TEST_APPLY, BN_CLICKED),
               reinterpret_cast<LPARAM>(dialog.Item(IDC_TEST_APPLY)));
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TEST_CHECK, BN_DOUBLECLICKED),
               reinterpret_cast<LPARAM>(dialog.Item(IDC_TEST_CHECK)));
  EXPECT_EQ(SendMessageA(window, kProbeMessage, 21, 0), 42);    // through DWLP_MSGRESULT
  EXPECT_EQ(SendMessageA(window, WM_QUERYDRAGICON, 0, 0), 0x1234);  // returned directly
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "command 203 0", "command 202 5"}));
}

TEST(ModelessDialog, OkAndCancelOnlyHideAndDestroyDetaches) {
  ProbeDialog dialog;
  ASSERT_TRUE(dialog.Create());
  HWND window = dialog.Handle();
  dialog.Show(SW_SHOW);
  dialog.SetItemText(IDC_TEST_EDIT, "saved");
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(dialog.text, "saved");

  dialog.Show(SW_SHOW);
  SendMessageA(window, WM_CLOSE, 0, 0);  // the close box posts IDCANCEL
  PumpMessages(50);
  EXPECT_TRUE(IsWindow(window));
  EXPECT_FALSE(IsWindowVisible(window));

  dialog.Destroy();
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(dialog.Handle(), nullptr);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "ok", "cancel", "destroy"}));
  dialog.Destroy();  // a second time: nothing
}

TEST(ModelessDialog, DestructorDestroysTheLiveWindow) {
  HWND window = nullptr;
  {
    ProbeDialog dialog;
    ASSERT_TRUE(dialog.Create());
    window = dialog.Handle();
  }
  EXPECT_FALSE(IsWindow(window));
}

TEST(ModelessDialog, TimerTicksUntilKilled) {
  ProbeDialog dialog;
  dialog.timerToStart = kTestTimer;
  int ticks = 0;
  dialog.onTimer = [&ticks](ProbeDialog& d) {
    if (++ticks == 3) d.KillTimer(kTestTimer);
  };
  ASSERT_TRUE(dialog.Create());
  PumpMessages(300);
  EXPECT_EQ(ticks, 3);
}

TEST(ModelessDialog, SystemMenuItemAndStringResource) {
  ProbeDialog dialog;
  ASSERT_TRUE(dialog.Create());
  const std::string text = Dialog::LoadResourceString(IDS_TEST_ABOUT);
  EXPECT_EQ(text, "关于 测试(&A)...");
  EXPECT_EQ(Dialog::LoadResourceString(4711), "");
  EXPECT_FALSE(dialog.AppendSystemMenuItem(0x10, ""));
  ASSERT_TRUE(dialog.AppendSystemMenuItem(0x10, text));
  HMENU menu = GetSystemMenu(dialog.Handle(), FALSE);
  char item[64] = {};
  GetMenuStringA(menu, 0x10, item, sizeof item, MF_BYCOMMAND);
  EXPECT_EQ(std::string(item), text);
}

// Ends the loop when Esc reaches the dialog through the loop's keyboard handling.
class EscapeApp : public Application {
 public:
  ProbeDialog dialog;
  int exitCodeSeen = -1;
  bool startOk = true;

 protected:
  bool InitInstance() override {
    if (!startOk) return false;
    dialog.onCancel = [](ProbeDialog&) { PostQuitMessage(5); };
    if (!dialog.Create()) return false;
    dialog.Show(SW_SHOW);
    HWND edit = dialog.Item(IDC_TEST_EDIT);
    SetFocus(edit);
    PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
  }
  int ExitInstance(int exitCode) override {
    exitCodeSeen = exitCode;
    dialog.Destroy();
    return exitCode + 100;
  }
};

TEST(ApplicationLoop, KeyboardNavigationReachesModelessDialogAndQuitCodeIsExitCode) {
  EscapeApp app;
  EXPECT_EQ(app.Run(GetModuleHandleA(nullptr)), 105);
  EXPECT_EQ(app.exitCodeSeen, 5);
  EXPECT_EQ(app.dialog.events, (std::vector<std::string>{"init", "cancel", "destroy"}));
}

TEST(ApplicationLoop, FailedStartStillRunsExitInstance) {
  EscapeApp app;
  app.startOk = false;
  EXPECT_EQ(app.Run(GetModuleHandleA(nullptr)), 100);
  EXPECT_EQ(app.exitCodeSeen, 0);
}

TEST(ApplicationCommandLine, FirstParameterThatIsNotASwitch) {
  struct Case {
    std::vector<const char*> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {{"prog.exe"}, ""},
      {{"prog.exe", "loadgui"}, "loadgui"},
      {{"prog.exe", "/dde", "-x", "D:\\表单\\a b.qzt", "second"}, "D:\\表单\\a b.qzt"},
      {{"prog.exe", "/only", "-switches"}, ""},
      {{"prog.exe", ""}, ""},  // an empty parameter "" is a parameter
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const char* a : c.arguments) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(Application::FirstFileArgument(static_cast<int>(argv.size()), argv.data()), c.expected)
        << c.arguments.size();
  }
}

COLORREF PixelOf(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

TEST(BitmapButtonDrawing, ShowsImageOnTheFaceAndGreysItWhenDisabled) {
  ProbeDialog dialog;
  ASSERT_TRUE(dialog.Create());
  dialog.Show(SW_SHOW);
  BitmapButton button;
  EXPECT_FALSE(button.Attach(dialog.Handle(), 4711));
  ASSERT_TRUE(button.Attach(dialog.Handle(), IDC_TEST_PICTURE));
  EXPECT_EQ(GetWindowLongPtrA(button.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_FALSE(button.SetBitmap(4711));
  ASSERT_TRUE(button.SetBitmap(IDB_TEST_IMAGE));

  RECT client;
  GetClientRect(button.Handle(), &client);
  const int imageLeft = 4;  // the button's margin
  const int imageTop = 2 + (client.bottom - 4 - 16) / 2;
  UpdateWindow(button.Handle());
  PumpMessages(100);
  // Inside the green play mark, and a magenta key pixel that shows the face.
  EXPECT_EQ(PixelOf(button.Handle(), imageLeft + 5, imageTop + 8), RGB(46, 160, 67));
  EXPECT_EQ(PixelOf(button.Handle(), imageLeft, imageTop), GetSysColor(COLOR_BTNFACE));

  EnableWindow(button.Handle(), FALSE);
  UpdateWindow(button.Handle());
  PumpMessages(100);
  EXPECT_EQ(PixelOf(button.Handle(), imageLeft + 5, imageTop + 8), RGB(185, 185, 185));
}

}  // namespace
