// The worker's way to the main window.
#include "capture_window_link.h"

#include <utility>

#include "messages.h"

CaptureWindowLink::CaptureWindowLink(NoticeFunction showTrayNotice)
    : showTrayNotice(std::move(showTrayNotice)) {}

void CaptureWindowLink::Attach(HWND attached) {
  std::lock_guard<std::mutex> lock(mutex);
  window = attached;
}

void CaptureWindowLink::Detach() {
  std::lock_guard<std::mutex> lock(mutex);
  window = nullptr;
  pending.reset();
}

std::optional<PendingFields> CaptureWindowLink::TakePendingFields() {
  std::lock_guard<std::mutex> lock(mutex);
  return std::exchange(pending, std::nullopt);
}

void CaptureWindowLink::ShowTrayNotice(const std::string& message, const std::string& title,
                                       const std::string& encodingFlag) {
  // The notice function only queues off the window thread, so holding the
  // lock cannot wait for the window thread.
  std::lock_guard<std::mutex> lock(mutex);
  if (window) showTrayNotice(message, title, encodingFlag);
}

void CaptureWindowLink::HandOver(PendingFields fields) {
  HWND target = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!window) return;
    pending = std::move(fields);
    target = window;
  }
  // Blocking, outside the lock: the window thread takes the fields while the
  // worker waits here. A window destroyed meanwhile makes the send fail at
  // once, and a window thread waiting for this worker handles sent messages.
  SendMessageA(target, WM_SHOW_CAPTURE_WINDOW, 0, 0);
}
