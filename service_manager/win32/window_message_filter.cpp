// The window's own message filter.
#include "window_message_filter.h"

namespace {

// Defined here because older SDK headers lack the name.
constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
using ChangeFilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);

ChangeFilterFunction ChangeFilter() {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  if (!user32) return nullptr;
  return reinterpret_cast<ChangeFilterFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")));
}

}  // namespace

bool WindowMessageFilter::AllowMessage(unsigned message) {
  // Looked up once, at the first call, and shared by all objects. On a system without the function
  // the pointer stays null and each call answers false.
  static const ChangeFilterFunction change = ChangeFilter();
  return change && change(window, message, kAllow, nullptr) != FALSE;
}
