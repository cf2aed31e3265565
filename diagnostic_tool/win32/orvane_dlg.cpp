// The main window: tabs, pages, system menu, icon.
#include "orvane_dlg.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "about_dlg.h"
#include "program_art.h"
#include "resource.h"

namespace {

// The pages sit this far (dialog units) inside the tab control's display
// area, so that they scale with the font and the DPI.
constexpr int kPageInsetDialogUnits = 4;

void InsertTab(HWND tab, int index, const char* text) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(text);
  SendMessageA(tab, TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

COrvaneDlg::COrvaneDlg()
    : Dialog(IDD_ORVANE_DIALOG),
      m_hIcon(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      smallIcon(LoadProgramIcon(IDR_MAINFRAME, IconSize::Small)),
      m_logPage([this] { return m_detectPage.CheckLogText(); }) {}

bool COrvaneDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  AppendSystemMenuItem(IDM_ABOUTBOX, LoadResourceString(IDS_ABOUTBOX));
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.IsValid() ? smallIcon.Get() : m_hIcon));
  AddTabsAndPages();
  return true;
}

void COrvaneDlg::AddTabsAndPages() {
  HWND tab = Item(IDC_TAB);
  InsertTab(tab, 0, "检测");
  InsertTab(tab, 1, "日志提取");
  m_detectPage.Create(tab);
  m_logPage.Create(tab);
  PlacePages();
  m_detectPage.Show(SW_SHOW);
  m_logPage.Show(SW_HIDE);
  SendMessageA(tab, TCM_SETCURSEL, 0, 0);
}

void COrvaneDlg::PlacePages() {
  HWND tab = Item(IDC_TAB);
  // The tab control says where its body lies below the row of tabs, for
  // whatever font, DPI and visual style it is drawn with.
  RECT area;
  GetClientRect(tab, &area);
  SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  RECT inset{kPageInsetDialogUnits, kPageInsetDialogUnits, 0, 0};
  MapDialogRect(Handle(), &inset);
  InflateRect(&area, -inset.left, -inset.top);
  for (HWND page : {m_detectPage.Handle(), m_logPage.Handle()}) {
    // With a visual style the pages show the tab body's texture, not the
    // plain dialog colour; without one this does nothing.
    EnableThemeDialogTexture(page, ETDT_ENABLETAB);
    MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
  }
}

bool COrvaneDlg::OnNotify(int id, NMHDR* header, LRESULT* result) {
  if (id != IDC_TAB || header->code != TCN_SELCHANGE) return false;
  OnTabChanged();
  *result = 0;
  return true;
}

void COrvaneDlg::OnTabChanged() {
  m_detectPage.Show(SW_HIDE);
  m_logPage.Show(SW_HIDE);
  const LRESULT selected = SendMessageA(Item(IDC_TAB), TCM_GETCURSEL, 0, 0);
  if (selected == 0) m_detectPage.Show(SW_SHOW);
  if (selected == 1) m_logPage.Show(SW_SHOW);
}

bool COrvaneDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SYSCOMMAND:
      // Commands 16 to 31 are the about item; the rest are the system's.
      if ((wParam & 0xFFF0) != IDM_ABOUTBOX) return false;
      CAboutDlg().DoModal(Handle());
      return true;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      // The tab control is drawn through: transparent text on a hollow brush.
      if (reinterpret_cast<HWND>(lParam) != Item(IDC_TAB)) return false;
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      *result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      return true;
    case WM_PAINT:
      return PaintMinimisedIcon(m_hIcon);
    case WM_QUERYDRAGICON:
      *result = reinterpret_cast<LRESULT>(m_hIcon);
      return true;
    default:
      return false;
  }
}

bool COrvaneDlg::WaitingForExtraction() {
  // Closing stops the extraction rather than waiting for it to finish: the
  // user wants the window gone, and an archive cut short is removed, never
  // left to look complete.
  if (!m_logPage.StopExtractionAndClose()) return false;
  EnableItem(IDOK, false);
  return true;
}

void COrvaneDlg::OnOK() {
  if (!WaitingForExtraction()) Dialog::OnOK();
}

void COrvaneDlg::OnCancel() {
  if (!WaitingForExtraction()) Dialog::OnCancel();
}
