// Where the updater lies.
#include "updater.h"

std::string UpdaterPath(const std::string& installFolder) { return installFolder + "\\vellumoinstall.exe"; }
