// The proxy tool's start-up rule: the dialog at once, or with "loadie" only
// when the browser names a proxy.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class StartupMode {
  ShowDialog,             // fields from system.config
  ShowDialogFromBrowser,  // fields from the browser settings
  EndSilently,            // "loadie" and no browser proxy: no window, no message
};

// The first argument that is not a switch ("-x" or "/x"); empty when none.
std::string FileNameParameter(const std::vector<std::string>& arguments);

// "loadie" (exactly, case-sensitive) asks `detectBrowserProxy`; any other
// parameter, or none, shows the dialog without asking.
StartupMode ChooseStartupMode(const std::string& fileNameParameter,
                              const std::function<bool()>& detectBrowserProxy);
