// Entry point of QuenloSetup, the proxy configuration tool.
#include <windows.h>

#include "quenlo_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  CQuenloApp app;
  return app.Run(instance);
}
