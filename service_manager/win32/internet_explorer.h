// Opening the local web application's pages in Internet Explorer.
#pragma once

#include <string>

// ShellExecuteA(no owner, "open", "IEXPLORE", url, no folder, SW_SHOWNORMAL);
// whether the browser starts is not reported.
void OpenInInternetExplorer(const std::string& url);
