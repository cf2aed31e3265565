// Start-up rule of the proxy tool.
#include "startup.h"

std::string FileNameParameter(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments)
    if (argument.empty() || (argument[0] != '-' && argument[0] != '/')) return argument;
  return {};
}

StartupMode ChooseStartupMode(const std::string& fileNameParameter,
                              const std::function<bool()>& detectBrowserProxy) {
  if (fileNameParameter != "loadie") return StartupMode::ShowDialog;
  return detectBrowserProxy() ? StartupMode::ShowDialogFromBrowser : StartupMode::EndSilently;
}
