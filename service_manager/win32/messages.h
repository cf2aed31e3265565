// Window messages of the service manager's main window.
#pragma once

#include <windows.h>

enum LarksparMessage : UINT {
  // The tray icon's callback; lParam is the mouse message.
  WM_TRAY_NOTIFY = WM_USER + 11,
  // The browser toolbar's messages; wParam is the sender number, which names
  // the shared-memory block "LarksparMenoShare<n>". Each returns 1.
  WM_PAGE_AUTOSAVE = WM_USER + 10,
  WM_PAGE_OPEN = WM_USER + 12,
  WM_OPEN_ADD_RECORD = WM_USER + 15,
  WM_SESSION_REFRESH = WM_USER + 17,
  WM_SESSION_CLEAR = WM_USER + 18,
  // Sent by a second instance: show or hide the main window.
  WM_TOGGLE_WINDOW = WM_USER + 30,
  // Opens the form-import page without a file name.
  WM_OPEN_IMPORT = WM_USER + 31,
  // Sent (blocking) by the submission worker: open the form window for the
  // page that CaptureWindowLink holds. wParam and lParam are 0.
  WM_SHOW_CAPTURE_WINDOW = WM_USER + 40,
  // Tray notices queued by other threads are waiting; the message carries nothing.
  WM_SHOW_TRAY_NOTICE = WM_APP + 1,
  // Display states reached by a service start or stop are waiting; the
  // message carries nothing.
  WM_SERVICE_FLOW_STATE = WM_APP + 2,
  // The memory watchdog's check has ended on its thread; carries nothing.
  WM_MEMORY_CHECKED = WM_APP + 3,
  // The memory task was made to match the box on its thread, or not: wParam
  // 1 for a ticked box, lParam 1 when the task matches it.
  WM_MEMORY_TASK_CHANGED = WM_APP + 4,
};
