// The service manager's main window: a small modeless dialog that mostly
// stays hidden while the program lives in the notification area, with its
// tray icon, tray menu and tray notices. It routes the service panel, the
// start-at-logon box, the memory watchdog and the updater to their objects.
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "auto_start_box.h"
#include "capture_window_link.h"
#include "dialog.h"
#include "memory_watchdog.h"
#include "page_capture.h"
#include "product_settings.h"
#include "record_submitter.h"
#include "scoped_handle.h"
#include "service_panel.h"
#include "spool_folder.h"
#include "tray_blink.h"
#include "tray_icon.h"
#include "tray_notices.h"
#include "unsaved_pages.h"
#include "win32_registry.h"
#include "updater_launch.h"
#include "win32_service_control.h"
#include "wininet_session.h"

class CLarksparDlg final : public Dialog {
 public:
  CLarksparDlg();
  // Destroys the window first, so that OnDestroy cuts the submission worker
  // off from it before any member goes.
  ~CLarksparDlg() override;

  // Shows or hides the window and keeps `isHidden` in step.
  void SetShown(bool shown);
  bool IsHidden() const { return isHidden != 0; }
  // Shows a hidden window or hides a shown one, in the editions that allow it.
  void ToggleMainWindow();
  void OpenImportPage();
  // Adds a notice to the tray balloon. Any thread may call it: off the window
  // thread the notice is queued for the window thread (the caller never waits
  // for the window), so the history and the icon are only touched there.
  // Before the window exists and after it is destroyed a notice is dropped.
  void ShowTrayNotice(const std::string& message, const std::string& title, const std::string& encodingFlag);
  // What the balloon and the tip show: the newest notices, one a line. Window
  // thread only.
  std::string NoticeText() const { return notices.BuildNoticeText(); }
  // Tray icon and tip for the service's state.
  void UpdateTrayStatus(bool running);
  // Before a normal exit: the pages not yet saved are spooled, then the
  // worker gets a short bounded time. True when the submission worker has
  // ended.
  bool FinishPageSaves() { return unsavedPages.FinishAtExit(); }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode, HWND control) override;
  bool OnNotify(int id, NMHDR* header, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

 private:
  void OnTrayNotify(LPARAM mouseMessage);
  void ShowTrayMenu();
  void RunTrayCommand(int command);
  void ShowAboutBox();
  void ShowTrayNoticeOnWindowThread(const std::string& message, const std::string& title,
                                    const std::string& encodingFlag);
  void ShowPendingNotices();
  void OnShowWindow();
  // A tray icon that is not there yet is tried again by a timer.
  void KeepTrayIconTrying(bool added);
  std::string GetAppServiceName() const;

  Win32Registry registry;
  // Shared with the service flows' worker, which may outlive the window.
  std::shared_ptr<Win32ServiceControl> serviceControl = std::make_shared<Win32ServiceControl>();
  ProductSettings settings;
  ScopedIcon windowIcon;   // icon 142, big
  ScopedIcon smallIcon;    // icon 142, small: window caption and tray
  ScopedIcon stoppedIcon;  // icon 174, small
  TrayIcon trayIcon;
  TrayNoticeHistory notices;
  TrayBlink trayBlink;
  ServicePanel servicePanel;
  AutoStartBox autoStartBox;
  MemoryWatchdog memoryWatchdog;
  UpdaterLaunch updaterLaunch;
  std::string trayTip;  // the product name
  int isHidden = 1;
  UINT taskbarCreatedMessage = 0;

  // Notices from other threads, waiting for the window thread. The window and
  // its thread are kept under the same lock: a notice is posted only while
  // the window is known to live.
  struct PendingNotice {
    std::string message;
    std::string title;
    std::string encodingFlag;
  };
  std::mutex pendingNoticesMutex;
  std::deque<PendingNotice> pendingNotices;
  HWND noticeWindow = nullptr;  // null before OnInitDialog and from OnDestroy on
  DWORD windowThread = 0;

  // The toolbar's messages and the form windows. It keeps only references to
  // the members below; its windows go in OnDestroy.
  PageCapture pageCapture;
  // Page capture: the submission worker reaches this window only through the
  // link. The submitter and the pages left at the end are the last members:
  // destroyed first, the submitter waits for its worker while everything the
  // worker uses still exists.
  Win32Internet internet;
  CaptureWindowLink captureLink;
  Win32SpoolFolder spoolFolder;
  PageSpool pageSpool{spoolFolder, PlatformFileSave()};
  CRecordSubmitter recordSubmitter;
  UnsavedPages unsavedPages;
};
