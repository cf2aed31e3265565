// Window title, check-box text and tray tip.
#include "window_texts.h"

#include "text_conversion.h"

namespace {
constexpr std::size_t kTrayTipBytes = 127;  // the 128-byte tip field less its terminator
}

std::string WindowTitle(const std::string& productName) { return productName + "服务管理器"; }

std::string LogonCheckBoxText(const std::string& productName) {
  return "系统启动时自动启动" + productName + "服务管理器";
}

std::string TrayTip(const std::string& productName) {
  return TruncateToBytes(productName, kTrayTipBytes);
}
