// Check boxes whose label is set at run time: widened to show the whole
// label, and the window with them when they would pass its edge.
#pragma once

#include <windows.h>

// Widens check box `id` of `dialog` to its label (never narrows it). When the
// box then reaches past the dialog's client area less the box's own left
// margin, the dialog grows by the difference, at most to the work area of
// its monitor. Measured at the dialog's scale.
void FitCheckBoxToText(HWND dialog, int id);
