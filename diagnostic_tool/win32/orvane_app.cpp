// Start-up of OrvaneSetup.
#include "orvane_app.h"

#include <windows.h>
#include <commctrl.h>

#include "gif_picture.h"
#include "orvane_dlg.h"

bool COrvaneApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The program hosts no ActiveX control; GDI+ draws the busy animation.
  GdiplusSession gdiplus;
  COrvaneDlg dialog;
  dialog.DoModal();
  // A check still running is not waited for: its thread ends with the
  // process, and it no longer reaches the window.
  return false;
}
