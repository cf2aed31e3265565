// Where the updater lies and how each caller starts it.
#include "updater.h"

std::string UpdaterPath(const std::string& installFolder) { return installFolder + "\\vellumoinstall.exe"; }

void LaunchUpdater(ProgramLaunchPort& launcher, const std::string& installFolder, UpdaterCaller caller) {
  if (caller == UpdaterCaller::Timer)
    launcher.OpenProgram(UpdaterPath(installFolder), kUpdaterTimerArgument, {{"__COMPAT_LAYER", "RunAsInvoker"}});
  else
    launcher.OpenProgram(UpdaterPath(installFolder), "", {});
}
