// The service manager's resources as the program loads them: texts arrive as
// the intended Chinese characters, and the controls sit where they should.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "resource.h"

namespace {

// The tests create the program's dialogs from templates linked into the test executable and
// compare texts, classes, styles and pixel positions with expected values. The fixture holds one
// dialog at a time: Open creates it, the helpers read from it and TearDown destroys it. This
// procedure returns TRUE only for WM_INITDIALOG and leaves the rest to the dialog manager, so what
// the tests read comes from the template and not from program code. Strings, icons and bitmaps are
// loaded directly, without a dialog.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class ResourceDialog : public ::testing::Test {
 protected:
  void Open(int templateId) {
    // The null module name means the running executable, so the templates must be linked into the
    // test itself.
    window = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), nullptr,
                                &QuietDialogProc, 0);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion, when there may be no window to destroy.
    if (window) DestroyWindow(window);
  }
  std::wstring TextOf(HWND control) const {
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    return text;
  }
  std::wstring ItemText(int id) const { return TextOf(GetDlgItem(window, id)); }
  // The pixels of a control placed at dialog units: the dialog manager maps
  // the position and the size each on its own.
  RECT PixelRectOf(int left, int top, int width, int height) const {
    // Rounding makes the separate mapping matter. With a horizontal base unit of 6, left 57 gives
    // 85.5, rounded to 86, and width 77 gives 115.5, rounded to 116, so the right edge is 202;
    // mapping 57 + 77 = 134 in one go would give 201.
    RECT position{left, top, 0, 0};
    RECT size{0, 0, width, height};
    MapDialogRect(window, &position);
    MapDialogRect(window, &size);
    return {position.left, position.top, position.left + size.right, position.top + size.bottom};
  }
  RECT ControlRect(int id) const {
    RECT r;
    HWND control = GetDlgItem(window, id);
    GetWindowRect(control, &r);
    // GetWindowRect answers in screen coordinates, while the expected rectangle is relative to the
    // dialog's client area. The RECT is passed as its two corner points.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // A missing control yields an empty name here. Its text would be empty too, which is what the
  // two mark controls expect, so the class check is what reveals their absence.
  std::wstring ClassOf(int id) const {
    wchar_t name[64] = {};
    GetClassNameW(GetDlgItem(window, id), name, 64);
    return name;
  }

  HWND window = nullptr;
};

// Places are in dialog units, as PixelRectOf takes them, not in pixels.
struct ControlCase {
  int id;
  const wchar_t* className;
  LONG kind;  // the style bits that give the control's kind
  LONG kindMask;
  const wchar_t* text;
  int left, top, width, height;
};

TEST_F(ResourceDialog, MainWindowTemplateHasItsControlsTextsAndPlaces) {
  Open(IDD_LARKSPAR_DIALOG);
  EXPECT_EQ(TextOf(window), L"Vellumo应用商店服务管理器");
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_EQ(style & WS_VISIBLE, 0);
  // WS_CAPTION consists of two bits, so the whole mask is compared; a non-zero test would pass
  // with a border alone.
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);

  const ControlCase controls[] = {
      {IDC_START_SERVICE, L"Button", BS_PUSHBUTTON, BS_TYPEMASK, L"启动服务", 57, 12, 77, 16},
      {IDC_STOP_SERVICE, L"Button", BS_PUSHBUTTON, BS_TYPEMASK, L"停止服务", 57, 35, 78, 16},
      {IDC_AUTO_START, L"Button", BS_AUTOCHECKBOX, BS_TYPEMASK, L"系统启动时自动启动Vellumo服务管理器", 11, 66, 160, 10},
      {IDC_START_MARK, L"Static", SS_LEFT, SS_TYPEMASK, L"", 4, 2, 8, 8},
      {IDC_STOP_MARK, L"Static", SS_LEFT, SS_TYPEMASK, L"", 3, 14, 8, 8},
      {IDC_STATUS_TEXT, L"Static", SS_LEFT, SS_TYPEMASK, L"正在启动服务...", 16, 53, 125, 8},
      {IDC_MEMORY_OPTIMISATION, L"Button", BS_AUTOCHECKBOX, BS_TYPEMASK, L"启动应用服务器内存资源优化", 11, 79, 136, 10},
  };
  for (const ControlCase& c : controls) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(ClassOf(c.id), c.className);
    // The mask drops unrelated bits such as WS_CHILD and WS_VISIBLE, which would otherwise make
    // the comparison fail.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(window, c.id), GWL_STYLE) & c.kindMask, c.kind);
    EXPECT_EQ(ItemText(c.id), c.text);
    const RECT expected = PixelRectOf(c.left, c.top, c.width, c.height);
    const RECT actual = ControlRect(c.id);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
  }
  // The status picture is a bitmap static that reports clicks; its size follows its bitmap.
  EXPECT_EQ(ClassOf(IDC_STATUS_PICTURE), L"Static");
  const LONG pictureStyle = GetWindowLongW(GetDlgItem(window, IDC_STATUS_PICTURE), GWL_STYLE);
  EXPECT_EQ(pictureStyle & SS_TYPEMASK, SS_BITMAP);
  EXPECT_NE(pictureStyle & SS_NOTIFY, 0);
}

TEST_F(ResourceDialog, NarrowTextsArriveInTheAnsiCodePage) {
  // Narrow reads convert the control's UTF-16 text to the ANSI code page; under another one the
  // byte comparison below would say nothing about the resource.
  ASSERT_EQ(GetACP(), 936u) << "the prefix must run under the Chinese locale";
  Open(IDD_LARKSPAR_DIALOG);
  char text[128] = {};
  GetDlgItemTextA(window, IDC_START_SERVICE, text, sizeof text);
  EXPECT_EQ(std::string(text), "启动服务");  // the program's own narrow literal
}

TEST_F(ResourceDialog, AboutBoxKeepsTheComponentOrder) {
  Open(IDD_ABOUTBOX);
  EXPECT_EQ(TextOf(window), L"关于 Vellumo应用商店");
  EXPECT_EQ(ItemText(IDC_PRODUCT_NAME), L"Vellumo应用商店  版本号");
  EXPECT_EQ(ItemText(IDOK), L"确定");
  // The label is found by its exact class and text among the dialog's direct children, so no
  // control id is needed.
  EXPECT_NE(FindWindowExW(window, nullptr, L"Static", L"已经安装的组件列表"), nullptr);

  // Filled with narrow text as the program does; unsorted, and read back
  // both narrow and as the characters meant.
  HWND list = GetDlgItem(window, IDC_COMPONENT_LIST);
  EXPECT_EQ(ClassOf(IDC_COMPONENT_LIST), L"ListBox");
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("流程引擎     2.1"));
  // In a sorted list "Alpha" would move ahead of the Chinese item added first, and the reads at
  // index 0 and 1 would come back swapped.
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Alpha"));
  char narrow[64] = {};
  SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(narrow));
  EXPECT_EQ(std::string(narrow), "流程引擎     2.1");
  wchar_t wide[64] = {};
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(wide));
  EXPECT_STREQ(wide, L"Alpha");
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(wide));
  EXPECT_STREQ(wide, L"流程引擎     2.1");
}

TEST(ServiceManagerResources, AboutStringIconsAndBitmapsLoad) {
  wchar_t about[64] = {};
  LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUTBOX, about, 64);
  EXPECT_STREQ(about, L"关于 Larkspar(&A)...");

  for (int icon : {IDI_RUNNING, IDI_STOPPED, IDI_BLINK_NOTICE, IDI_BLINK_QUIET}) {
    // Loaded without LR_SHARED, each icon belongs to the caller and has to be destroyed.
    HANDLE small = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon), IMAGE_ICON, 16, 16, 0);
    EXPECT_NE(small, nullptr) << icon;
    if (small) DestroyIcon(static_cast<HICON>(small));
  }
  const struct {
    int id;
    LONG size;
  } bitmaps[] = {{IDB_STOPPED_PICTURE, 48}, {IDB_RUNNING_PICTURE, 48}, {IDB_START_BUTTON, 16}, {IDB_STOP_BUTTON, 16}};
  for (const auto& b : bitmaps) {
    // Zero sizes without LR_DEFAULTSIZE keep the bitmap's own dimensions, so the checks below
    // measure the resource and not a scaled copy.
    HANDLE bitmap = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(b.id), IMAGE_BITMAP, 0, 0, 0);
    ASSERT_NE(bitmap, nullptr) << b.id;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, b.size) << b.id;
    EXPECT_EQ(info.bmHeight, b.size) << b.id;
    DeleteObject(bitmap);
  }
}

}  // namespace
