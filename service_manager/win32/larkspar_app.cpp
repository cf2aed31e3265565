// Start-up and exit of the service manager.
#include "larkspar_app.h"

#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "capture_host_registration.h"
#include "editions.h"
#include "elevated_service_request.h"
#include "import_url.h"
#include "internet_explorer.h"
#include "memory_task.h"
#include "memory_task_commands.h"
#include "messages.h"
#include "product_settings.h"
#include "trim_working_sets_command.h"
#include "win32_registry.h"
#include "win32_installed_service.h"
#include "win32_service_control.h"
#include "window_texts.h"

namespace {

// How long a second instance waits for the first to toggle its window.
constexpr UINT kToggleTimeoutMs = 5000;

// After an installer's update has closed the program through the Restart
// Manager, the program is started again as at logon: the Run value names the
// program alone, so the command line is empty, and the window stays hidden
// in the tray. An import file or "loadgui" is not repeated (the import page
// would open again). Not after a crash or a hang, and not after a reboot for
// an update, where the Run value starts it anyway.
void RegisterForRestartAfterUpdate() {
  RegisterApplicationRestart(nullptr, RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT);
}

}  // namespace

bool CLarksparApp::InitInstance() {
  if (IsElevatedServiceCommand(Arguments())) {
    // An elevated copy started for one service request: that request only,
    // before the single-instance test, so the running window is not toggled.
    Win32InstalledService installation;
    Win32ServiceControl services;
    elevatedCopyExitCode = RunElevatedServiceCommand(Arguments(), installation, services);
    return false;
  }
  // The elevated copy that registers or removes the memory task, and the
  // task's own program: likewise one job each, before everything else.
  if (IsMemoryTaskCommand(Arguments())) {
    elevatedCopyExitCode = RunMemoryTaskCopy(Arguments());
    return false;
  }
  if (IsTrimWorkingSetsCommand(Arguments())) {
    elevatedCopyExitCode = RunTrimWorkingSets(Arguments());
    return false;
  }
  oleInitialised = SUCCEEDED(OleInitialize(nullptr));
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The form-filling window will host the web-browser control; its hosting is
  // enabled with that window.

  Win32Registry registry;
  const ProductSettings settings(registry, ServiceManagerConstants());
  const std::string title = WindowTitle(settings.ReadWebpageConfig("productName"));

  const std::string& argument = FileArgument();
  const bool importFile = IsImportFile(argument);
  if (importFile && ImportAllowed(settings.ReadWebpageConfig("stype"))) {
    // Empty when the URL would not fit the browser's buffer: a cut URL
    // would name another file, so nothing is opened then.
    const std::string url = BuildImportUrl(settings.ReadSystemConfig("localPort"), argument);
    if (!url.empty()) OpenInInternetExplorer(url);
  }

  if (HWND running = FindWindowA(nullptr, title.c_str())) {
    // Bounded: a first instance that is busy or hung cannot hold this one.
    DWORD_PTR ignored = 0;
    if (!importFile)
      SendMessageTimeoutA(running, WM_TOGGLE_WINDOW, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL, kToggleTimeoutMs, &ignored);
    return false;
  }

  auto window = std::make_unique<CLarksparDlg>();
  if (!window->Create(nullptr)) return false;
  mainWindow = std::move(window);
  // At every start: the browsers' page capture follows the program wherever
  // it is installed, for this user only.
  RegisterCaptureHostForUser();
  mainWindow->SetShown(ShownAtStart(settings.ReadWebpageConfig("stype"), argument));
  RegisterForRestartAfterUpdate();
  return true;
}

int CLarksparApp::ExitInstance(int exitCode) {
  if (mainWindow) {
    const bool savesEnded = mainWindow->FinishPageSaves();
    mainWindow->Destroy();
    // A worker still in a request after the bound uses the window object:
    // it is left to the end of the process instead of being freed under
    // the worker (its pages are spooled already).
    if (savesEnded)
      mainWindow.reset();
    else
      static_cast<void>(mainWindow.release());
  }
  if (oleInitialised) OleUninitialize();
  if (elevatedCopyExitCode) return static_cast<int>(*elevatedCopyExitCode);
  return exitCode;
}
