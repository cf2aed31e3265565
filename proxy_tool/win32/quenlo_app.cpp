// Start-up of QuenloSetup.
#include "quenlo_app.h"

#include "browser_proxy.h"
#include "quenlo_dlg.h"
#include "startup.h"
#include "win32_winhttp.h"

bool CQuenloApp::InitInstance() {
  Win32WinHttp http;
  const StartupMode mode =
      ChooseStartupMode(FileArgument(), [&http] { return DetectBrowserProxy(http); });
  if (mode == StartupMode::EndSilently) return false;
  CQuenloDlg dialog;
  dialog.m_bLoadedFromBrowser = mode == StartupMode::ShowDialogFromBrowser ? 1 : 0;
  dialog.DoModal();
  return false;
}
