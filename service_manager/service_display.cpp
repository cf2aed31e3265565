// The service state table of the main window.
#include "service_display.h"

// Turns a state code into everything the window shows for it, keeping no state itself. Both
// pending codes disable the two buttons and leave the picture alone, while a failed stop looks
// like running, so stopping can be tried again.
std::optional<ServiceDisplay> ServiceDisplayFor(int code) {
  switch (code) {
    case kServiceStopped:
      return ServiceDisplay{true, false, "服务已停止。", StatusPicture::Stopped, false};
    case kServiceRunning:
      return ServiceDisplay{false, true, "服务已启动。", StatusPicture::Running, true};
    case kServiceStopping:
      return ServiceDisplay{false, false, "服务停止中...", StatusPicture::Unchanged, false};
    case kServiceStarting:
      return ServiceDisplay{false, false, "服务启动中...", StatusPicture::Unchanged, false};
    case kServiceStopFailed:
      return ServiceDisplay{false, true, "服务停止失败！", StatusPicture::Running, true};
    case kServiceStartFailed:
      return ServiceDisplay{true, false, "服务启动失败！", StatusPicture::Stopped, false};
    default:
      return std::nullopt;
  }
}
