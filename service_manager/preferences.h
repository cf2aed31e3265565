// The preference commands that other programs send to the main window.
#pragma once

#include "product_settings.h"

inline constexpr int kCmdSetAuto = 32771;
inline constexpr int kCmdUnsetAuto = 32772;
inline constexpr int kCmdSetWnd = 32785;
inline constexpr int kCmdUnsetWnd = 32786;

// Stores the flag of a preference command (autoflag or showdlg, "1" or
// "0") in the product key; false for any other command.
bool ApplyPreferenceCommand(const ProductSettings& settings, int command);
