// Entry point of VellumoAppServiceSetup, the tray service manager.
#include <windows.h>

#include "larkspar_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  CLarksparApp app;
  return app.Run(instance);
}
