// Entry point of OrvaneSetup, the diagnostic tool.
#include <windows.h>

#include "orvane_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  COrvaneApp app;
  return app.Run(instance);
}
