// The service manager's one icon in the notification area (identifier 1 of
// the main window), through Shell_NotifyIconA.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

class TrayIcon {
 public:
  TrayIcon() = default;
  ~TrayIcon() { Remove(); }
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // NIM_ADD with message, icon and tip. Remembers them so that Readd can
  // restore the icon after the taskbar was recreated.
  bool Add(HWND owner, UINT callbackMessage, HICON icon, const std::string& tip);
  // NIM_MODIFY of icon and tip only.
  bool SetIconAndTip(HICON icon, const std::string& tip);
  // NIM_MODIFY of the icon only.
  bool SetIcon(HICON icon);
  // NIM_MODIFY with NIF_TIP | NIF_INFO: `text` is both the balloon text and
  // the tip, no balloon icon.
  bool ShowBalloon(const std::string& text, const std::string& title, UINT timeoutMilliseconds);
  // The icon again with the last icon and tip: the shell forgets every icon
  // when it restarts and announces itself with "TaskbarCreated", and at
  // logon it may refuse a first NIM_ADD. An icon the shell already holds
  // (a NIM_ADD reported as failed after a time-out may still have been
  // taken) is modified, any other added. True once the icon is there.
  bool Readd();
  // NIM_DELETE; nothing when the icon was never added.
  void Remove();

 private:
  NOTIFYICONDATAA Blank() const;
  bool Modify(NOTIFYICONDATAA& data);

  HWND owner = nullptr;
  UINT callbackMessage = 0;
  HICON icon = nullptr;
  std::string tip;
  bool added = false;
};
