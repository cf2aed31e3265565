// Start-up of QuenloSetup.
#include "quenlo_app.h"

#include "browser_proxy.h"
#include "elevated_save.h"
#include "quenlo_dlg.h"
#include "startup.h"
#include "win32_save_request.h"
#include "win32_winhttp.h"

// Runs either one elevated save or the dialog, and returns false on every path because the work is
// done by then. The save's exit code stays in elevatedSaveExitCode for ExitInstance to return.
bool CQuenloApp::InitInstance() {
  if (IsElevatedSaveCommand(Arguments())) {
    // An elevated copy started for one save: that save only, no window.
    Win32SaveRequest requests;
    elevatedSaveExitCode = RunElevatedSaveCommand(Arguments(), OwnProgramFolder(), requests, PlatformFileSave());
    return false;
  }
  Win32WinHttp http;
  const StartupMode mode =
      ChooseStartupMode(FileArgument(), [&http] { return DetectBrowserProxy(http); });
  if (mode == StartupMode::EndSilently) return false;
  CQuenloDlg dialog;
  // Set before DoModal because OnInitDialog reads it to choose where the fields come from.
  dialog.m_bLoadedFromBrowser = mode == StartupMode::ShowDialogFromBrowser ? 1 : 0;
  dialog.DoModal();
  return false;
}

int CQuenloApp::ExitInstance(int exitCode) {
  return elevatedSaveExitCode ? static_cast<int>(*elevatedSaveExitCode) : exitCode;
}
