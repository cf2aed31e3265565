// The main window as owner of captured pages: tray notices and the hand-over
// from the submission worker, cut off once the window is destroyed so that
// a worker never reaches a window or dialog object that is gone.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "capture_owner.h"

class CaptureWindowLink final : public CaptureOwner {
 public:
  using NoticeFunction =
      std::function<void(const std::string& message, const std::string& title, const std::string& encodingFlag)>;

  // `showTrayNotice` must be callable from any thread while the link is attached.
  explicit CaptureWindowLink(NoticeFunction showTrayNotice);

  // The window that receives WM_SHOW_CAPTURE_WINDOW; from its creation on.
  void Attach(HWND window);
  // From the window's destruction on, notices and hand-overs are dropped.
  void Detach();

  // For the WM_SHOW_CAPTURE_WINDOW handler: the page handed over, taken only
  // once. Nothing when no hand-over waits (a message from anyone else).
  std::optional<PendingFields> TakePendingFields();

  void ShowTrayNotice(const std::string& message, const std::string& title,
                      const std::string& encodingFlag) override;
  void HandOver(PendingFields fields) override;

 private:
  NoticeFunction showTrayNotice;
  std::mutex mutex;
  HWND window = nullptr;
  std::optional<PendingFields> pending;
};
