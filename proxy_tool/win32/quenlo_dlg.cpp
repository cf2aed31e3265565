// The proxy dialog: controls <-> field set; the decisions live in the core.
#include "quenlo_dlg.h"

#include "about_dlg.h"
#include "application.h"
#include "browser_proxy.h"
#include "edit_names.h"
#include "proxy_settings.h"
#include "program_art.h"
#include "resource.h"
#include "save_and_test.h"
#include "window_dpi.h"

namespace {

constexpr int kFirstProxyEdit = IDC_HTTP_HOST;
constexpr int kLastProxyEdit = IDC_SOCKS_PASSWORD;

// Widens `button` to the left, keeping its right edge, until its text and a
// small icon fit with the margins the button kit draws; never narrows it.
void WidenToTextAndShield(HWND button) {
  wchar_t text[64] = {};
  GetWindowTextW(button, text, 64);
  HDC dc = GetDC(button);
  if (!dc) return;
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
  SelectObject(dc, previous);
  ReleaseDC(button, dc);
  const int margin = MulDiv(4, WindowDpi(button), USER_DEFAULT_SCREEN_DPI);
  const int needed = extent.cx + MetricForWindow(SM_CXSMICON, button) + 4 * margin;
  RECT place{};
  GetWindowRect(button, &place);
  MapWindowPoints(nullptr, GetParent(button), reinterpret_cast<POINT*>(&place), 2);
  if (needed <= place.right - place.left) return;
  SetWindowPos(button, nullptr, place.right - needed, place.top, needed, place.bottom - place.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}
// The edits by row (http, https, socks) and column (address, port, user
// name, password), as the dialog lays them out.
constexpr int kProxyEdits[kProxyEditRows][kProxyEditColumns] = {
    {IDC_HTTP_HOST, IDC_HTTP_PORT, IDC_HTTP_USER, IDC_HTTP_PASSWORD},
    {IDC_HTTPS_HOST, IDC_HTTPS_PORT, IDC_HTTPS_USER, IDC_HTTPS_PASSWORD},
    {IDC_SOCKS_HOST, IDC_SOCKS_PORT, IDC_SOCKS_USER, IDC_SOCKS_PASSWORD},
};

}  // namespace

CQuenloDlg::CQuenloDlg()
    : Dialog(IDD_QUENLO_DIALOG),
      m_hIcon(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      smallIcon(LoadProgramIcon(IDR_MAINFRAME, IconSize::Small)),
      settings(registry, ToolConstants()) {}

void CQuenloDlg::DoDataExchange(DataExchange& exchange) {
  exchange.Check(IDC_USE_PROXY, m_bUseProxy);
  exchange.Text(IDC_HTTP_HOST, m_strHttpHost);
  exchange.Text(IDC_HTTPS_HOST, m_strHttpsHost);
  exchange.Text(IDC_SOCKS_HOST, m_strSocksHost);
  exchange.Text(IDC_HTTP_PORT, m_strHttpPort);
  exchange.Text(IDC_HTTP_USER, m_strHttpUser);
  exchange.Text(IDC_HTTP_PASSWORD, m_strHttpPassword);
  exchange.Text(IDC_HTTPS_PORT, m_strHttpsPort);
  exchange.Text(IDC_HTTPS_USER, m_strHttpsUser);
  exchange.Text(IDC_HTTPS_PASSWORD, m_strHttpsPassword);
  exchange.Text(IDC_SOCKS_PORT, m_strSocksPort);
  exchange.Text(IDC_SOCKS_USER, m_strSocksUser);
  exchange.Text(IDC_SOCKS_PASSWORD, m_strSocksPassword);
}

bool CQuenloDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  AppendSystemMenuItem(IDM_ABOUTBOX, LoadResourceString(IDS_ABOUTBOX));
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.IsValid() ? smallIcon.Get() : m_hIcon));
  NameProxyEdits();

  if (m_bLoadedFromBrowser) {
    // User names and passwords are not taken from system.config here.
    ShowMessage("检测到您的系统使用代理服务器进行上网，自动载入IE的代理服务器配置");
    LoadBrowserProxy();
  } else {
    LoadProxySettings();
  }
  UpdateProxyControls();
  elevation.SetOwner(Handle());
  ShowSaveShield();
  return true;
}

void CQuenloDlg::ShowSaveShield() {
  if (!elevation.SaveNeedsElevation(settings.SystemConfigPath())) return;
  // The button draws the system's shield before its text itself, as the
  // service manager's buttons do (a plain button shows it only where the
  // system's own buttons draw it), and grows to the left into the free
  // space of the button row to hold both.
  if (!saveButton.Attach(Handle(), IDC_SAVE_AND_TEST)) return;
  saveButton.SetShield(true);
  WidenToTextAndShield(saveButton.Handle());
}

void CQuenloDlg::NameProxyEdits() {
  for (int row = 0; row < kProxyEditRows; ++row)
    for (int column = 0; column < kProxyEditColumns; ++column)
      accessibleNames.Name(Item(kProxyEdits[row][column]), ProxyEditName(row, column));
}

void CQuenloDlg::OnDestroy() { accessibleNames.Clear(); }

bool CQuenloDlg::LoadBrowserProxy() {
  // What the user typed is the field set: user names and passwords in the
  // edits survive the load.
  UpdateData(true);
  if (!::LoadBrowserProxy(http, *this)) return false;
  UpdateData(false);
  UpdateProxyControls();
  return true;
}

void CQuenloDlg::LoadProxySettings() {
  ::LoadProxySettings(settings, *this);
  UpdateData(false);
}

void CQuenloDlg::UpdateProxyControls() {
  UpdateData(true);
  for (int id = kFirstProxyEdit; id <= kLastProxyEdit; ++id) EnableItem(id, m_bUseProxy == 1);
}

bool CQuenloDlg::OnCommand(int id, int notifyCode, HWND) {
  if (notifyCode != BN_CLICKED) return false;
  switch (id) {
    case IDC_USE_PROXY:
      OnUseProxy();
      return true;
    case IDC_RESET_TO_BROWSER:
      OnResetToBrowser();
      return true;
    case IDC_SAVE_AND_TEST:
      OnSaveAndTest();
      return true;
    default:
      return false;
  }
}

void CQuenloDlg::OnUseProxy() { UpdateProxyControls(); }

void CQuenloDlg::OnResetToBrowser() { LoadBrowserProxy(); }

void CQuenloDlg::OnSaveAndTest() {
  UpdateData(true);
  SaveAndTest(settings, *this, http, elevation, [this](const std::string& text) { ShowMessage(text); });
}

void CQuenloDlg::ShowMessage(const std::string& text) const {
  ShowMessageBox(text, Application::ProgramName("QuenloSetup"), MB_OK);
}

bool CQuenloDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  switch (message) {
    case WM_SYSCOMMAND:
      // Commands 16 to 31 are the about item; the rest are the system's.
      if ((wParam & 0xFFF0) != IDM_ABOUTBOX) return false;
      CAboutDlg().DoModal(Handle());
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
