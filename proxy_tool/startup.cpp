// Start-up rule of the proxy tool.
#include "startup.h"

// Turns the start parameter into a mode, calling detectBrowserProxy only after a match, so other
// starts never wait for it.
StartupMode ChooseStartupMode(const std::string& fileNameParameter,
                              const std::function<bool()>& detectBrowserProxy) {
  if (fileNameParameter != "loadie") return StartupMode::ShowDialog;
  return detectBrowserProxy() ? StartupMode::ShowDialogFromBrowser : StartupMode::EndSilently;
}
