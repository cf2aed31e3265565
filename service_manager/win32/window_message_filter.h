// Message filter port on Windows: ChangeWindowMessageFilterEx on one window,
// looked up at run time (systems before Windows 7 have no such call).
#pragma once

#include <windows.h>

#include "message_filter_port.h"

class WindowMessageFilter final : public MessageFilterPort {
 public:
  explicit WindowMessageFilter(HWND window) : window(window) {}
  bool AllowMessage(unsigned message) override;

 private:
  HWND window;
};
