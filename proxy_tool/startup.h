// The proxy tool's start-up rule: the dialog at once, or with "loadie" only
// when the browser names a proxy.
#pragma once

#include <functional>
#include <string>

enum class StartupMode {
  ShowDialog,             // fields from system.config
  ShowDialogFromBrowser,  // fields from the browser settings
  EndSilently,            // "loadie" and no browser proxy: no window, no message
};

// "loadie" (exactly, case-sensitive) asks `detectBrowserProxy`; any other
// parameter, or none, shows the dialog without asking.
StartupMode ChooseStartupMode(const std::string& fileNameParameter,
                              const std::function<bool()>& detectBrowserProxy);
