// Owner port: the main window as the record submitter reaches it from the
// submission worker, with its tray notices and the hand-over of a page to
// the form-filling window.
#pragma once

#include <string>

// The page as the form-filling window takes it: narrow text of the ANSI
// code page.
struct PendingFields {
  std::string pendingUrl;
  std::string pendingTitle;
  std::string pendingContent;
};

class CaptureOwner {
 public:
  virtual ~CaptureOwner() = default;

  // The window's tray notice; flag "0" says the message is UTF-8, any other
  // flag that it is narrow text. Any thread may call it.
  virtual void ShowTrayNotice(const std::string& message, const std::string& title,
                              const std::string& encodingFlag) = 0;

  // Gives the page to the window (WM_SHOW_CAPTURE_WINDOW by a blocking send)
  // and returns once the window has opened its form window for it. Once the
  // window is gone the page is dropped and nothing waits.
  virtual void HandOver(PendingFields fields) = 0;
};
