// The form window: its browser, its messages and its closing.
#include "dlg_web_page.h"

#include "form_window_place.h"
#include "program_art.h"
#include "resource.h"
#include "window_dpi.h"

namespace {

// Swallows the page's script errors, so that no error dialogs appear.
constexpr char kScriptErrorHandler[] = "&#xa0;<SCRIPT For='window' Event='onerror'>var noOp = null;</SCRIPT>";
// The monitor the user works on: the one under the mouse, which has just
// clicked the browser's toolbar.
ScreenArea WorkAreaUnderTheMouse() {
  POINT cursor{};
  GetCursorPos(&cursor);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT area{};
  if (GetMonitorInfoA(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &monitor))
    area = monitor.rcWork;
  else
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return {area.left, area.top, area.right, area.bottom};
}

// Without activating: the parent is placed after the window and would
// otherwise take the focus from the form the user is about to fill.
void PlaceOnTop(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const ScreenPoint at = FormWindowPosition(WorkAreaUnderTheMouse(), frame.right - frame.left,
                                            frame.bottom - frame.top, WindowDpi(window));
  SetWindowPos(window, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

CDlgWebPage::CDlgWebPage(FormWindows& owner, NoticeFunction showTrayNotice)
    : Dialog(IDD_WEB_PAGE),
      owner(owner),
      showTrayNotice(std::move(showTrayNotice)),
      bigIcon(LoadProgramIcon(IDI_RUNNING, IconSize::Large)),
      smallIcon(LoadProgramIcon(IDI_RUNNING, IconSize::Small)) {}

// The window goes before the members its handlers use.
CDlgWebPage::~CDlgWebPage() { Destroy(); }

bool CDlgWebPage::CreateHidden() { return CExplorer2::EnableControlHosting() && Create(nullptr); }

void CDlgWebPage::DoDataExchange(DataExchange& exchange) {
  if (!exchange.Saving()) browser.Attach(Item(IDC_BROWSER), this);
}

bool CDlgWebPage::OnInitDialog() {
  Dialog::OnInitDialog();
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.Get()));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));
  return true;
}

void CDlgWebPage::ShowFormWindow(bool show) { Show(show ? SW_SHOWNORMAL : SW_HIDE); }

void CDlgWebPage::OnOK() { Close(); }

void CDlgWebPage::OnCancel() { Close(); }

void CDlgWebPage::Close() {
  EndDialog(IDOK);  // a modeless dialog is only hidden
  owner.CloseLater(this);
}

void CDlgWebPage::OnTimer(UINT_PTR id) { page.OnTimer(static_cast<int>(id)); }

bool CDlgWebPage::OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) {
  if (message == WM_SHOWWINDOW) {
    page.OnShowWindow();
    PlaceOnTop(Handle());
    if (HWND parent = GetParent(Handle())) PlaceOnTop(parent);
  }
  return false;  // the default processing runs for every message (WM_SIZE too)
}

void CDlgWebPage::OnDocumentComplete(IDispatch* completed, const std::string& url) {
  HtmlDocument::InsertAtDocumentStart(completed, kScriptErrorHandler);
  page.OnDocumentComplete(url);
}

void CDlgWebPage::OnDestroy() {
  document.ReleaseElements();
  browser.Detach();
}
