// The scale of the display a window is on, as this program sees it.
#pragma once

#include <windows.h>

// Dots per inch of the display `window` is on: the window's own where the
// system says (Windows 10 1607 on), else the screen's (96 at 100 %).
int WindowDpi(HWND window);

// GetSystemMetrics' `metric` (SM_CXMENUCHECK...) at `window`'s dots per inch.
int MetricForWindow(int metric, HWND window);

// The work area (the display less the task bar) of the monitor `window` is
// on, or nearest to.
RECT WorkAreaOf(HWND window);
