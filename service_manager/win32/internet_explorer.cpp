// Opening pages in Internet Explorer through the shell.
#include "internet_explorer.h"

#include <windows.h>
#include <shellapi.h>

void OpenInInternetExplorer(const std::string& url) {
  ShellExecuteA(nullptr, "open", "IEXPLORE", url.c_str(), nullptr, SW_SHOWNORMAL);
}
