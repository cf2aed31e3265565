// Keys pressed in a dialog of another program: each reaches the control that
// has the focus there as the keyboard's messages do, through the program's
// message loop and its dialog manager (Tab, Enter and Space are handled
// there, not by the control).
#pragma once

#include <windows.h>

// The control with the keyboard focus in the thread of `window`; null when
// none has it.
inline HWND FocusedControl(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

// Key `key` down and up on the focused control of `dialog`'s thread, or on
// `dialog` when nothing there has the focus.
inline void PressKey(HWND dialog, WPARAM key) {
  HWND target = FocusedControl(dialog);
  if (!target) target = dialog;
  const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
  PostMessageA(target, WM_KEYDOWN, key, scanCode | 1);
  PostMessageA(target, WM_KEYUP, key, scanCode | static_cast<LPARAM>(0xC0000001u));
}

// Presses Tab, waiting for the focus to move each time, until control `id`
// has the focus; false when `maxTabs` presses do not bring it there.
inline bool TabTo(HWND dialog, int id, int maxTabs = 10) {
  for (int tabs = 0; tabs < maxTabs; ++tabs) {
    const HWND before = FocusedControl(dialog);
    PressKey(dialog, VK_TAB);
    for (int wait = 0; wait < 40 && FocusedControl(dialog) == before; ++wait) Sleep(50);
    const HWND focus = FocusedControl(dialog);
    if (focus && GetDlgCtrlID(focus) == id) return true;
  }
  return false;
}
