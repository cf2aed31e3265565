// The scale of a window's display: the per-window calls of Windows 10 1607
// and later, resolved at run time, with the system-wide ones before them.
#include "window_dpi.h"

namespace {

// Finds a window's scale, metrics and work area, with a fallback for each. User32Function looks
// the newer calls up by name, so the program still starts where user32 lacks them, and each result
// is kept in a function-local static. MetricForWindow takes its scale from WindowDpi.
template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

}  // namespace

int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow && window) {
    // Zero means the window handle was not valid; the screen's value is used then.
    if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int MetricForWindow(int metric, HWND window) {
  using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
  static const auto getSystemMetricsForDpi = User32Function<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
  if (getSystemMetricsForDpi) return getSystemMetricsForDpi(metric, static_cast<UINT>(WindowDpi(window)));
  return GetSystemMetrics(metric);
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
  RECT workArea{};
  // This is the primary display's area; if this call fails too, the rectangle stays all zero.
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
  return workArea;
}
