// The dialog layer against real dialogs under Wine: creation from a template,
// data exchange, dispatch, timers, OK/Cancel, the message loop, the bitmap button.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "application.h"
#include "bitmap_button.h"
#include "dialog.h"
#include "dialog_wine_test_ids.h"
#include "program_art.h"

namespace {

// WM_APP and above is left to applications, so this number can't collide with a message of the
// system or of the dialog manager.
constexpr UINT kProbeMessage = WM_APP + 5;
constexpr UINT_PTR kTestTimer = 7;

// A dialog that records what reaches its handlers.
class ProbeDialog : public Dialog {
 public:
  ProbeDialog() : Dialog(IDD_TEST) {}

  // Bound to the edit control by DoDataExchange: what it holds before creation is what the control
  // first shows, and OK overwrites it with the edited text.
  std::string text = "中文 text";
  int checked = 1;
  // Read back from the control, not copied from text, so it shows that the base class had already
  // filled the controls during initialisation.
  std::string textSeenAtInit;
  // Handler calls in the order they arrive. The tests compare the whole list, so an extra or
  // repeated call fails them just as a missing one does.
  std::vector<std::string> events;
  std::function<void(ProbeDialog&)> onTimer;
  // When set, this replaces the base class's cancel handling: the dialog is then neither ended nor
  // hidden unless the hook does it.
  std::function<void(ProbeDialog&)> onCancel;
  // Zero starts no timer. Set it before DoModal or Create, since OnInitDialog reads it.
  UINT_PTR timerToStart = 0;

  using Dialog::AppendSystemMenuItem;

 protected:
  // One function serves both directions: the exchange object decides whether values go to the
  // controls or come back from them.
  void DoDataExchange(DataExchange& exchange) override {
    exchange.Text(IDC_TEST_EDIT, text);
    exchange.Check(IDC_TEST_CHECK, checked);
  }
  bool OnInitDialog() override {
    // The base call has to come first: it moves the fields into the controls, and the next line
    // reads the edit control to check that.
    Dialog::OnInitDialog();
    textSeenAtInit = ItemText(IDC_TEST_EDIT);
    events.push_back("init");
    if (timerToStart) SetTimer(timerToStart, 10);
    return true;
  }
  // OK and Cancel don't show up here as "command" entries; they arrive at OnOK and OnCancel
  // instead.
  bool OnCommand(int id, int notifyCode, HWND) override {
    if (id == IDC_TEST_EDIT) return false;  // its change and focus notices are noise here
    events.push_back("command " + std::to_string(id) + " " + std::to_string(notifyCode));
    return true;
  }
  void OnTimer(UINT_PTR id) override {
    // Logged before the hook runs, so whatever the hook sets off comes later in the list.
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
    // Doubling makes the answer differ from both the parameter and a plain TRUE, so a caller that
    // gets 42 for 21 has received this very result.
    if (message == kProbeMessage) {
      *result = static_cast<LRESULT>(wParam) * 2;
      return true;
    }
    // One of the few messages for which the dialog manager takes the dialog procedure's return
    // value itself as the answer, not the value stored in DWLP_MSGRESULT.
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
      // True means the dialog's keyboard handling has consumed the message; dispatching it as well
      // would deliver the key twice.
      if (Dialog::PreTranslateMessage(&message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // Gives up the processor between rounds while still waking often enough for 10 ms timers.
    Sleep(5);
  }
}

TEST(ModalDialog, TimerDrivenEditsComeBackThroughOkAndDataExchange) {
  ProbeDialog dialog;
  dialog.timerToStart = kTestTimer;
  // DoModal doesn't return until the dialog ends, so the timer is the test's way to act on the
  // open dialog. Killing it first keeps the log to a single "timer 7".
  dialog.onTimer = [](ProbeDialog& d) {
    d.KillTimer(kTestTimer);
    d.SetItemText(IDC_TEST_EDIT, "已修改 changed");
    d.SetCheckState(IDC_TEST_CHECK, BST_UNCHECKED);
    // Posted, not sent: the dialog is ended from a later message, after this timer handler has
    // returned.
    PostMessageA(d.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };

  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.textSeenAtInit, "中文 text");  // UpdateData(false) at initialisation
  EXPECT_EQ(dialog.text, "已修改 changed");
  EXPECT_EQ(dialog.checked, 0);
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "timer 7", "ok", "destroy"}));
  EXPECT_EQ(dialog.Handle(), nullptr);
}

// The edit control is changed before closing, so an unchanged text field proves that cancelling
// skips the transfer from the controls.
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
  // No template has this number. Both ways of creating must report failure, -1 here and false
  // below, and leave the handle null.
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

  // The low word carries the control and the high word the notification: 203 with BN_CLICKED (0)
  // is logged as "command 203 0", 202 with BN_DOUBLECLICKED (5) as "command 202 5".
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
  // SendMessageA returns after the handler has run, so the window can be checked at once, with no
  // pumping.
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

// ProbeDialog has no destructor of its own, so the window goes while the base class is being
// destroyed. Its OnDestroy override is out of reach by then, which is why the window handle is
// checked and not the event log.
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
  // Far longer than three 10 ms ticks need, so a timer that survived KillTimer would push the
  // count past 3.
  PumpMessages(300);
  EXPECT_EQ(ticks, 3);
}

TEST(ModelessDialog, SystemMenuItemAndStringResource) {
  ProbeDialog dialog;
  ASSERT_TRUE(dialog.Create());
  const std::string text = Dialog::LoadResourceString(IDS_TEST_ABOUT);
  EXPECT_EQ(text, "关于 测试(&A)...");
  EXPECT_EQ(Dialog::LoadResourceString(4711), "");
  // An empty text is refused, so a string resource that is missing, which loads as "", adds no
  // blank menu item.
  EXPECT_FALSE(dialog.AppendSystemMenuItem(0x10, ""));
  // Windows uses the low four bits of a system command internally, so an item's number must leave
  // them zero, as 0x10 does.
  ASSERT_TRUE(dialog.AppendSystemMenuItem(0x10, text));
  // FALSE returns the window's own copy of the menu, with the added item; TRUE would reset it to
  // the standard one.
  HMENU menu = GetSystemMenu(dialog.Handle(), FALSE);
  char item[64] = {};
  GetMenuStringA(menu, 0x10, item, sizeof item, MF_BYCOMMAND);
  EXPECT_EQ(std::string(item), text);
}

// Ends the loop when Esc reaches the dialog through the loop's keyboard handling.
class EscapeApp : public Application {
 public:
  ProbeDialog dialog;
  // Stays -1 if ExitInstance is never called, which sets that apart from a real exit code of 0.
  int exitCodeSeen = -1;
  bool startOk = true;

 protected:
  bool InitInstance() override {
    if (!startOk) return false;
    // Takes the place of the base handling, so Esc ends the loop with code 5 and the dialog stays
    // until ExitInstance destroys it.
    dialog.onCancel = [](ProbeDialog&) { PostQuitMessage(5); };
    if (!dialog.Create()) return false;
    dialog.Show(SW_SHOW);
    HWND edit = dialog.Item(IDC_TEST_EDIT);
    SetFocus(edit);
    // Waits in the queue until Run starts its loop. It is addressed to the edit control, so it
    // becomes a cancel only if the loop offers messages to the dialog's keyboard handling first.
    PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
  }
  int ExitInstance(int exitCode) override {
    exitCodeSeen = exitCode;
    dialog.Destroy();
    // The added 100 shows that Run returns this value and not the raw quit code: 5 becomes 105,
    // and a failed start gives 0 + 100.
    return exitCode + 100;
  }
};

TEST(ApplicationLoop, KeyboardNavigationReachesModelessDialogAndQuitCodeIsExitCode) {
  EscapeApp app;
  EXPECT_EQ(app.Run(GetModuleHandleA(nullptr)), 105);
  EXPECT_EQ(app.exitCodeSeen, 5);
  EXPECT_EQ(app.dialog.events, (std::vector<std::string>{"init", "cancel", "destroy"}));
}

// The dialog was never created here, so ExitInstance also calls Destroy on a dialog without a
// window, which must do nothing.
TEST(ApplicationLoop, FailedStartStillRunsExitInstance) {
  EscapeApp app;
  app.startOk = false;
  EXPECT_EQ(app.Run(GetModuleHandleA(nullptr)), 100);
  EXPECT_EQ(app.exitCodeSeen, 0);
}

// The program name is skipped, then each argument starting with / or -. In the third case "/dde"
// and "-x" are passed over, the path is taken although it holds a space, and "second" is ignored.
// A switch doesn't claim the argument after it.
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
    // Mimics the argv of main. The pointers still refer to string literals, so the function under
    // test must not write through them.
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

// Every pixel of the window's client area, row by row.
std::vector<COLORREF> PixelsOf(HWND window) {
  // A client rectangle starts at 0,0, so right and bottom are its width and height, and the pixel
  // at x, y ends up at index y * right + x.
  RECT client;
  GetClientRect(window, &client);
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(window);
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(window, dc);
  return pixels;
}

void Redraw(HWND window) {
  InvalidateRect(window, nullptr, TRUE);
  // Paints at once instead of waiting for the queue to run empty; the pumping afterwards lets any
  // follow-up messages finish before pixels are read.
  UpdateWindow(window);
  PumpMessages(100);
}

class BitmapButtonInDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialog.Create());
    dialog.Show(SW_SHOW);
    // The failing calls come before the good ones on purpose: an unknown control or bitmap must be
    // reported and still leave the button usable.
    EXPECT_FALSE(button.Attach(dialog.Handle(), 4711));
    ASSERT_TRUE(button.Attach(dialog.Handle(), IDC_TEST_PICTURE));
    EXPECT_EQ(GetWindowLongPtrA(button.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_FALSE(button.SetBitmap(4711));
    ASSERT_TRUE(button.SetBitmap(IDB_TEST_IMAGE, IDB_TEST_IMAGE_2X));
  }

  // Declared before the button, so it is destroyed after it: the button lets go while its window
  // still exists.
  ProbeDialog dialog;
  BitmapButton button;
};

TEST_F(BitmapButtonInDialog, ClassicShowsImageOnTheFaceAndGreysItWhenDisabled) {
  // No visual style for this button: the classic look.
  SetWindowTheme(button.Handle(), L"", L"");
  SendMessageW(button.Handle(), WM_THEMECHANGED, 0, 0);
  RECT client;
  GetClientRect(button.Handle(), &client);
  const int imageLeft = 4;  // the button's margin
  // Centres the 16-pixel image between margins of 2 at top and bottom. A client height of 24 gives
  // 2 + (24 - 4 - 16) / 2 = 4.
  const int imageTop = 2 + (client.bottom - 4 - 16) / 2;
  Redraw(button.Handle());
  // Inside the green play mark, and a transparent corner that shows the face.
  EXPECT_EQ(PixelOf(button.Handle(), imageLeft + 5, imageTop + 8), RGB(46, 160, 67));
  // The face colour is sampled near the right edge, clear of the image, rather than written as a
  // constant, because it depends on the system colours.
  const COLORREF face = PixelOf(button.Handle(), client.right - 6, client.bottom / 2);
  EXPECT_EQ(PixelOf(button.Handle(), imageLeft, imageTop), face);

  EnableWindow(button.Handle(), FALSE);
  Redraw(button.Handle());
  EXPECT_EQ(PixelOf(button.Handle(), imageLeft + 5, imageTop + 8), RGB(185, 185, 185));
}

// The test prefix is made with Wine's light style active
// (scripts/lib/wine_env.sh): without it this look would go untested.
TEST_F(BitmapButtonInDialog, WithAVisualStyleDrawsTheImageOnceAndLightsUpUnderTheMouse) {
  ASSERT_TRUE(IsThemeActive()) << "the prefix has no visual style active";
  // Opened just to prove that the style covers buttons, then closed; the drawing under test
  // doesn't use this handle.
  HTHEME theme = OpenThemeData(button.Handle(), L"Button");
  ASSERT_NE(theme, nullptr) << "the prefix's visual style has no button part";
  CloseThemeData(theme);
  Redraw(button.Handle());
  const std::vector<COLORREF> normal = PixelsOf(button.Handle());
  RECT client;
  GetClientRect(button.Handle(), &client);
  // The play mark's opaque green, once, within one 16-pixel image.
  int left = client.right, right = -1, top = client.bottom, bottom = -1;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      if (normal[static_cast<std::size_t>(y) * client.right + x] == RGB(46, 160, 67)) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "no image";
  // Both edges are inclusive, so a mark filling all 16 columns gives 15. A second copy beside the
  // first would widen the box beyond that.
  EXPECT_LT(right - left, 16);
  EXPECT_LT(bottom - top, 16);

  RECT frame;
  GetWindowRect(button.Handle(), &frame);
  POINT away;
  // The pointer is shared by the whole desktop, so its place is remembered here and restored at
  // the end.
  GetCursorPos(&away);
  // The system tells the button that the mouse left by polling it: wait up to two seconds.
  const auto looksNormalWithin = [&](bool wanted) {
    for (int wait = 0; wait < 20; ++wait) {
      PumpMessages(100);
      if ((PixelsOf(button.Handle()) == normal) == wanted) return true;
    }
    return false;
  };
  SetCursorPos((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
  EXPECT_TRUE(looksNormalWithin(false)) << "no hot look";
  SetCursorPos(frame.right + 50, frame.bottom + 50);
  EXPECT_TRUE(looksNormalWithin(true)) << "the hot look stays";
  SetCursorPos(away.x, away.y);
}

// A key pressed on the focused control (the dialog when none has the focus),
// as the keyboard delivers it: through the loop and the dialog manager.
void PressKey(HWND dialog, WPARAM key) {
  HWND target = GetFocus() ? GetFocus() : dialog;
  PostMessageA(target, WM_KEYDOWN, key, 1);
  // The two top bits mark a key that was down and is now released; the low 1 is the repeat count.
  PostMessageA(target, WM_KEYUP, key, 0xC0000001);
  PumpMessages(50);
}

// Asks the same question the dialog manager asks to find the default button, so it works for
// standard buttons and the owner-drawn one alike.
bool AnswersAsDefault(HWND button) {
  return (SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
}

TEST_F(BitmapButtonInDialog, TabMakesItTheDefaultSoEnterAndSpacePressItAndTheDefaultMovesOn) {
  HWND window = dialog.Handle();
  RECT client;
  GetClientRect(button.Handle(), &client);
  // The middle of the top edge: the default look's frame, never the focus's.
  const auto topEdge = [&] {
    Redraw(button.Handle());
    return PixelOf(button.Handle(), client.right / 2, 0);
  };
  SetForegroundWindow(window);
  // With TRUE the first parameter is a control's handle. Unlike a bare SetFocus, this message also
  // moves the default button, giving the test a known start.
  SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.Item(IDC_TEST_APPLY)), TRUE);
  EXPECT_FALSE(button.IsDefault());
  EXPECT_TRUE(AnswersAsDefault(dialog.Item(IDC_TEST_APPLY)));
  const COLORREF plainEdge = topEdge();

  PressKey(window, VK_TAB);
  ASSERT_EQ(GetFocus(), button.Handle());
  EXPECT_TRUE(button.IsDefault());
  EXPECT_TRUE(AnswersAsDefault(button.Handle()));
  EXPECT_FALSE(AnswersAsDefault(dialog.Item(IDC_TEST_APPLY)));
  EXPECT_FALSE(AnswersAsDefault(dialog.Item(IDOK)));
  EXPECT_EQ(GetWindowLongPtrA(button.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << "still drawn here";
  EXPECT_NE(topEdge(), plainEdge) << "no default look";

  // Drops "init", leaving just what the two key presses cause.
  dialog.events.clear();
  PressKey(window, VK_RETURN);
  PressKey(window, VK_SPACE);
  // One entry for each key, 204 being the picture button and 0 BN_CLICKED. Had Enter gone to OK,
  // the list would hold "ok" and the dialog would be hidden.
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"command 204 0", "command 204 0"}));
  EXPECT_TRUE(IsWindowVisible(window)) << "Enter pressed the button, not OK";

  // On to Cancel, a standard push button: it takes the default from the kit's button.
  PressKey(window, VK_TAB);
  ASSERT_EQ(GetFocus(), dialog.Item(IDOK));
  PressKey(window, VK_TAB);
  ASSERT_EQ(GetFocus(), dialog.Item(IDCANCEL));
  EXPECT_FALSE(button.IsDefault());
  EXPECT_TRUE(AnswersAsDefault(dialog.Item(IDCANCEL)));
  EXPECT_EQ(topEdge(), plainEdge);
}

// The reference data is the address of the test's counter. The message is passed on after
// counting, so the control still reacts to it.
LRESULT CALLBACK CountColourChanges(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR count) {
  if (message == WM_SYSCOLORCHANGE) ++*reinterpret_cast<int*>(count);
  return DefSubclassProc(window, message, wParam, lParam);
}

// The common controls learn of new system colours only from their window.
TEST(ModelessDialog, PassesSystemColourChangesToItsControls) {
  ProbeDialog dialog;
  ASSERT_TRUE(dialog.Create());
  int changesSeen = 0;
  for (int id : {IDC_TEST_EDIT, IDC_TEST_CHECK})
    SetWindowSubclass(dialog.Item(id), &CountColourChanges, 1, reinterpret_cast<DWORD_PTR>(&changesSeen));
  SendMessageA(dialog.Handle(), WM_SYSCOLORCHANGE, 0, 0);
  // Both controls share the counter, so 2 stands for one message each.
  EXPECT_EQ(changesSeen, 2);
  // The counter goes out of scope before the dialog does, so the subclasses holding its address
  // have to be removed first. Removal needs the same procedure and number as the installation.
  for (int id : {IDC_TEST_EDIT, IDC_TEST_CHECK}) RemoveWindowSubclass(dialog.Item(id), &CountColourChanges, 1);
}

// The art as windres stores it (32-bit with alpha), at each scale: the
// drawing for 96 dots per inch, the one at twice the size, or one scaled.
TEST(ProgramArt, LoadsBitmapsAtTheScaleOfTheDisplay) {
  // The expected side is 16 * dpi / 96, so 120 gives 20 and 144 gives 24. In the last two cases
  // the double-size drawing is absent, by 0 or by an unknown number, and the image must still come
  // out at full size.
  const struct {
    int doubledId;
    int dpi;
    int side;
  } cases[] = {{IDB_TEST_IMAGE_2X, 96, 16}, {IDB_TEST_IMAGE_2X, 120, 20}, {IDB_TEST_IMAGE_2X, 144, 24},
               {IDB_TEST_IMAGE_2X, 192, 32}, {0, 192, 32}, {4711, 144, 24}};
  for (const auto& c : cases) {
    const std::optional<ArtImage> art = LoadArtForDpi(IDB_TEST_IMAGE, c.doubledId, c.dpi);
    ASSERT_TRUE(art) << c.dpi;
    EXPECT_EQ(art->width, c.side) << c.dpi;
    EXPECT_EQ(art->height, c.side) << c.dpi;
    // Inside the green play mark, opaque; the corner transparent.
    const int centre = c.side / 2;
    // For a side of 16 this is column 5 of row 8, the spot the button test samples. The value is
    // the same green with full alpha in front: 2E, A0, 43 are 46, 160, 67. A COLORREF keeps red in
    // the low byte instead, so the two forms can't be compared directly.
    EXPECT_EQ(art->pixels[static_cast<std::size_t>(centre) * c.side + c.side / 3], 0xFF2EA043u) << c.dpi;
    EXPECT_EQ(art->pixels[0] >> 24, 0u) << c.dpi;
  }
  // The double-size drawing can't stand in for a missing base image: without the base, loading
  // fails.
  EXPECT_FALSE(LoadArtForDpi(4711, IDB_TEST_IMAGE_2X, 96));
}

}  // namespace
