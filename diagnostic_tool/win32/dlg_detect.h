// The check page (dialog 134): button "检测" starts a check on a thread of
// its own; the check's lines and the busy animation arrive as window messages.
#pragma once

#include <memory>
#include <string>

#include "accessible_names.h"
#include "bitmap_button.h"
#include "check_events.h"
#include "dialog.h"
#include "gif_picture.h"
#include "scoped_handle.h"

// Posted to the page when the check queued events for it.
inline constexpr UINT WM_CHECK_EVENTS = WM_APP + 1;

class CDlgDetect : public Dialog {
 public:
  CDlgDetect();

  // Edit 1004 gets `text` and a line end appended and is shown; so does the
  // check log text.
  void AppendCheckLine(const std::string& text);
  // Shows the label and the picture with the GIF file animated (the label
  // alone when the file cannot be shown).
  void StartBusyAnimation(const std::string& gifPath);
  // Unloads and hides the picture and the label and repaints the page.
  void StopBusyAnimation();
  // The check log text: the last check's lines (so far, while one runs);
  // empty when no check ran in this window.
  const std::string& CheckLogText() const { return m_strCheckLog; }

 protected:
  void DoDataExchange(DataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;
  // Enter and Esc belong to the main window, not to a page.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void OnDetect();
  void TakeCheckEvents();

  std::string m_strCheckLog;
  ScopedKernelHandle m_hCheckThread;  // the last check's thread; nothing waits for it
  std::shared_ptr<CheckEventQueue> events;  // of the running check, if any
  BitmapButton detectButton;
  GifPicture busyPicture;
  AccessibleNames accessibleNames;
};
