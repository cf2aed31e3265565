// The main window: initialisation, tray icon and menu, notices, hiding.
#include "larkspar_dlg.h"

#include <commctrl.h>

#include <memory>

#include "about_dlg.h"
#include "editions.h"
#include "fit_to_text.h"
#include "internet_explorer.h"
#include "message_filter.h"
#include "messages.h"
#include "page_urls.h"
#include "preferences.h"
#include "program_art.h"
#include "resource.h"
#include "timers.h"
#include "tray_menu.h"
#include "window_message_filter.h"
#include "window_texts.h"

namespace {

constexpr UINT kNoticeBalloonTimeout = 3000;

}  // namespace

// The members are built in the order the header declares them, not in the order of this list. The
// registry is there before the settings that read through it, and the icons before the tray blink
// and service panel that take their handles. The page capture comes before internet, captureLink
// and recordSubmitter, so it may only bind references to them while it is constructed.
CLarksparDlg::CLarksparDlg()
    : Dialog(IDD_LARKSPAR_DIALOG),
      settings(registry, ServiceManagerConstants()),
      windowIcon(LoadProgramIcon(IDI_RUNNING, IconSize::Large)),
      smallIcon(LoadProgramIcon(IDI_RUNNING, IconSize::Small)),
      stoppedIcon(LoadProgramIcon(IDI_STOPPED, IconSize::Small)),
      trayBlink(*this, trayIcon, smallIcon.Get(), stoppedIcon.Get()),
      servicePanel(*this, serviceControl, smallIcon.Get(), stoppedIcon.Get(),
                   {[this] { return GetAppServiceName(); }, [this] { return trayTip; },
                    [this](bool running) { UpdateTrayStatus(running); }}),
      autoStartBox(*this, settings),
      memoryWatchdog(*this, settings),
      updaterLaunch(*this, settings),
      taskbarCreatedMessage(RegisterWindowMessageA("TaskbarCreated")),
      pageCapture(*this, settings, internet, recordSubmitter, captureLink,
                  [this](const std::string& message, const std::string& title, const std::string& flag) {
                    ShowTrayNotice(message, title, flag);
                  },
                  [this] { unsavedPages.OnSessionHandedOver(); }),
      captureLink([this](const std::string& message, const std::string& title, const std::string& flag) {
        ShowTrayNotice(message, title, flag);
      }),
      recordSubmitter(internet, settings, &pageSpool),
      unsavedPages(*this, recordSubmitter, captureLink,
                   [this](const std::string& message, const std::string& title, const std::string& flag) {
                     ShowTrayNotice(message, title, flag);
                   }) {
  settings.SetSaveAutomatically("0");
}

// Destroy has to run here: once the base class's destructor runs, a virtual call no longer reaches
// this class's OnDestroy. After a normal exit ExitInstance has already called Destroy, so this is
// then a second call.
CLarksparDlg::~CLarksparDlg() { Destroy(); }

bool CLarksparDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  {
    // Window and thread are published together, so a caller on another thread sees both or
    // neither. Until then ShowTrayNotice drops everything, so this comes before the link and the
    // panel are attached.
    std::lock_guard<std::mutex> lock(pendingNoticesMutex);
    windowThread = GetCurrentThreadId();
    noticeWindow = Handle();
  }
  captureLink.Attach(Handle());
  servicePanel.Attach();

  AppendSystemMenuItem(IDM_ABOUTBOX, LoadResourceString(IDS_ABOUTBOX));
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(windowIcon.Get()));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));

  // Read before the icon is added, because the tip, the status texts and the logon box's label are
  // all built from it.
  trayTip = settings.ReadWebpageConfig("productName");
  KeepTrayIconTrying(trayIcon.Add(Handle(), WM_TRAY_NOTIFY, smallIcon.Get(), TrayTip(trayTip)));
  WindowMessageFilter messageFilter(Handle());
  AllowOuterMessages(messageFilter, taskbarCreatedMessage);
  // The icon was added with the running picture whatever the service does; this call puts the real
  // state in its place.
  UpdateTrayStatus(serviceControl->QueryServiceRunning(GetAppServiceName()));

  // In the other editions this window starts no poll, so after this point the state is queried
  // again when the window is shown or hidden.
  if (RunsServiceTimers(settings.ReadWebpageConfig("stype"))) {
    SetTimer(kTimerServicePoll, kStatusPollMilliseconds);
    updaterLaunch.StartTimer();
    memoryWatchdog.StartUp();
  }
  settings.SetSaveAutomatically("0");
  SetCaption(WindowTitle(settings.ReadWebpageConfig("productName")));
  SetItemText(IDC_AUTO_START, LogonCheckBoxText(trayTip));
  // Measures the text the box holds now, so the label has to be set first.
  FitCheckBoxToText(Handle(), IDC_AUTO_START);
  FitCheckBoxToText(Handle(), IDC_MEMORY_OPTIMISATION);
  unsavedPages.ResumeAtStart();
  return true;
}

void CLarksparDlg::SetShown(bool shown) {
  Show(shown ? SW_SHOW : SW_HIDE);
  isHidden = shown ? 0 : 1;
}

// Goes by isHidden, not by what Windows reports, so each path that hides the window must set that
// flag. Reached from a double click on the icon, the tray menu and the message a second instance
// sends.
void CLarksparDlg::ToggleMainWindow() {
  if (!CanToggleWindow(settings.ReadWebpageConfig("stype"))) return;
  SetShown(isHidden != 0);
}

// A URL too long for the buffer is not opened at all, rather than cut.
void CLarksparDlg::OpenImportPage() {
  const std::string url = LocalPageUrl(settings.ReadSystemConfig("localPort"), kImportPagePath);
  if (FitsBuffer(url, kImportUrlBufferSize)) OpenInInternetExplorer(url);
}

void CLarksparDlg::UpdateTrayStatus(bool running) {
  trayBlink.SetState(running);  // the picture a blink ends on
  unsavedPages.OnServiceSeen(running);
  // The tip field is cut by the tray icon without splitting a character.
  if (running)
    trayIcon.SetIconAndTip(smallIcon.Get(), trayTip + "服务 状态:启动");
  else
    trayIcon.SetIconAndTip(stoppedIcon.Get(), trayTip + "服务 状态:停止");
}

// Takes the result of each attempt to add the icon. A failure sets the timer, whose tick calls
// Readd and comes back here with the new result; the first success ends the loop.
void CLarksparDlg::KeepTrayIconTrying(bool added) {
  // At logon the shell may not take icons yet: the icon is added again until
  // it is there.
  if (added)
    KillTimer(kTimerTrayIconRetry);
  else
    SetTimer(kTimerTrayIconRetry, kTrayIconRetryMilliseconds);
}

std::string CLarksparDlg::GetAppServiceName() const { return settings.GetAppSetting("AppServiceName"); }

bool CLarksparDlg::OnCommand(int id, int notifyCode, HWND) {
  switch (id) {
    // The tray menu returns its choice instead of sending WM_COMMAND, so these ids arrive here
    // from some other sender and share the menu's handling.
    case kCmdAbout:
    case kCmdExit:
      RunTrayCommand(id);
      return true;
    case IDC_START_SERVICE:
      if (notifyCode == BN_CLICKED) servicePanel.OnStartService();
      return true;
    case IDC_STOP_SERVICE:
      if (notifyCode == BN_CLICKED) servicePanel.OnStopService();
      return true;
    case IDC_STATUS_PICTURE:
      return true;  // clicking the picture has no effect
    case IDC_AUTO_START:
      if (notifyCode == BN_CLICKED) autoStartBox.OnClicked();
      return true;
    case IDC_MEMORY_OPTIMISATION:
      if (notifyCode == BN_CLICKED) memoryWatchdog.OnBoxClicked();
      return true;
    default:
      // Ids not listed above are offered as preference commands; the return value tells whether
      // the id was one.
      return ApplyPreferenceCommand(settings, id);
  }
}

void CLarksparDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerServicePoll:
      servicePanel.ShowQueriedState();
      autoStartBox.RefreshAutoStartBox();
      break;
    case kTimerTrayBlink:
      trayBlink.Tick();
      break;
    case kTimerClosingWindow:
      // One shot: the form windows that closed themselves are destroyed here
      // by their owner, the page capture.
      pageCapture.OnCloseTimer();
      break;
    case kTimerMemoryWatchdog:
      memoryWatchdog.CheckServerIdle();
      break;
    case kTimerUpdater:
      updaterLaunch.Tick();
      break;
    case kTimerTrayIconRetry:
      KeepTrayIconTrying(trayIcon.Readd());
      break;
    case kTimerPageRetry:
      unsavedPages.OnRetryTimer();
      break;
    default:
      break;  // ids 5, 7 and above: the default processing only
  }
}

// Runs on hiding as well as on showing, since the message's wParam is not looked at.
void CLarksparDlg::OnShowWindow() {
  servicePanel.ShowQueriedState();
  autoStartBox.RefreshAutoStartBox();
}

bool CLarksparDlg::OnNotify(int id, NMHDR* header, LRESULT* result) {
  // The logon box's hot-item changes are not looked at.
  if (id == IDC_AUTO_START && header->code == BCN_HOTITEMCHANGE) {
    *result = 0;
    return true;
  }
  return false;
}

// The flag is set directly, not through SetShown, so that the next toggle shows the window again
// and the tray menu is built for a hidden one.
void CLarksparDlg::OnOK() {
  isHidden = 1;
  Dialog::OnOK();
}

void CLarksparDlg::OnCancel() {
  isHidden = 1;
  Dialog::OnCancel();
}

// The page capture and the unsaved pages see each message first, and what they take never reaches
// the switch. Returning false leaves the message to the default processing.
bool CLarksparDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (pageCapture.OnMessage(message, wParam, result)) return true;
  if (unsavedPages.OnMessage(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of wParam itself in WM_SYSCOMMAND, so they are masked off
      // before comparing. Other system commands, such as move or close, must return false to keep
      // working.
      if ((wParam & 0xFFF0) != IDM_ABOUTBOX) return false;
      ShowAboutBox();
      return true;
    case WM_PAINT:
      return PaintMinimisedIcon(windowIcon.Get());
    case WM_QUERYDRAGICON:
      *result = reinterpret_cast<LRESULT>(windowIcon.Get());
      return true;
    case WM_TRAY_NOTIFY:
      OnTrayNotify(lParam);
      return true;
    case WM_TOGGLE_WINDOW:
      ToggleMainWindow();
      return true;
    case WM_OPEN_IMPORT:
      OpenImportPage();
      return true;
    case WM_SHOW_TRAY_NOTICE:
      ShowPendingNotices();
      return true;
    case WM_SERVICE_FLOW_STATE:
      servicePanel.ShowFlowStates();
      return true;
    case WM_MEMORY_TASK_CHANGED:
      // wParam is the state the user asked for, lParam whether the task now matches it. With 1 and
      // 0, a tick whose prompt was declined, the box is unticked again and the setting stays as it
      // was.
      memoryWatchdog.OnTaskChanged(wParam != 0, lParam != 0);
      return true;
    case WM_MEMORY_CHECKED:
      // Until this message is handled, CheckServerIdle returns at once, so no further check
      // starts.
      memoryWatchdog.OnCheckEnded();
      return true;
    case WM_SHOWWINDOW:
      OnShowWindow();
      return false;  // the default processing runs as well
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      servicePanel.OnColoursChanged();
      return false;
    default:
      // The id is only known at run time, so it cannot be a case label. It is 0 if registering
      // failed, and without the second test the WM_NULL posted by ShowTrayMenu would then match.
      // The shell broadcasts this message when it creates the taskbar anew, which has lost the
      // icon.
      if (message == taskbarCreatedMessage && message != 0) {
        KeepTrayIconTrying(trayIcon.Readd());
        return true;
      }
      return false;
  }
}

void CLarksparDlg::OnTrayNotify(LPARAM mouseMessage) {
  // The event is in the low word; under the newer notification-icon protocol the high word carries
  // the icon's id.
  switch (LOWORD(mouseMessage)) {
    case WM_LBUTTONDBLCLK:
      ToggleMainWindow();
      break;
    case WM_RBUTTONDOWN:
    case WM_CONTEXTMENU:
      ShowTrayMenu();
      break;
    default:
      break;
  }
}

void CLarksparDlg::ShowTrayMenu() {
  POINT cursor{};
  GetCursorPos(&cursor);
  ScopedMenu menu(CreatePopupMenu());
  if (!menu.IsValid()) return;
  // Built anew at each opening, so the entries follow the current edition and whether the window
  // is hidden.
  const auto items = BuildTrayMenu(settings.ReadWebpageConfig("stype"), isHidden != 0,
                                   settings.ReadWebpageConfig("productName"));
  for (const TrayMenuItem& item : items) {
    // Command 0 marks a separator and can mean nothing else, because TrackPopupMenu also returns 0
    // when nothing is chosen.
    if (item.command == 0)
      AppendMenuA(menu.Get(), MF_SEPARATOR, 0, item.text.c_str());
    else
      AppendMenuA(menu.Get(), MF_STRING, static_cast<UINT_PTR>(item.command), item.text.c_str());
  }
  // Without the foreground the menu would not close when the user clicks
  // elsewhere; the WM_NULL afterwards lets a second click open it again.
  SetForegroundWindow(Handle());
  // Returns the chosen id instead of sending it, so the command runs after the menu has closed.
  // Messages are still dispatched while the menu is open, so timers and notices can run in the
  // meantime.
  const int command = TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_HORPOSANIMATION, cursor.x, cursor.y, 0,
                                     Handle(), nullptr);
  PostMessageA(Handle(), WM_NULL, 0, 0);
  if (command != 0) RunTrayCommand(command);
}

void CLarksparDlg::RunTrayCommand(int command) {
  switch (command) {
    case kCmdToggleWindow:
      ToggleMainWindow();
      break;
    case kCmdOpenStartPage:
    case kCmdAdminLogin: {
      const std::string url = TrayCommandUrl(command, settings.ReadSystemConfig("localPort"));
      if (!url.empty()) OpenInInternetExplorer(url);
      break;
    }
    case kCmdCheckUpdates:
      updaterLaunch.LaunchFromTrayMenu();
      break;
    case kCmdAbout:
      ShowAboutBox();
      break;
    case kCmdExit:
      // Only ends the message loop. The window still exists then, and ExitInstance finishes the
      // page saves before destroying it.
      PostQuitMessage(0);
      break;
    default:
      break;
  }
}

void CLarksparDlg::ShowAboutBox() {
  CAboutDlg about;
  about.DoModal(Handle());
}

void CLarksparDlg::ShowTrayNotice(const std::string& message, const std::string& title,
                                  const std::string& encodingFlag) {
  std::unique_lock<std::mutex> lock(pendingNoticesMutex);
  if (!noticeWindow) return;  // no window, no icon to show it on
  if (GetCurrentThreadId() == windowThread) {
    // Released before showing: the mutex is not recursive, so a notice raised on this thread while
    // showing would otherwise lock up.
    lock.unlock();
    ShowTrayNoticeOnWindowThread(message, title, encodingFlag);
    return;
  }
  // Queued and posted, not sent: the worker never waits for the window
  // thread, so no wait of the window for a worker can deadlock. The message
  // itself carries nothing, so a message posted by another program can at
  // most make the window look at its own queue. Posting under the lock keeps
  // OnDestroy from ending the window in between.
  pendingNotices.push_back({message, title, encodingFlag});
  // If the post fails the notice stays queued, and is shown with the next one that gets through or
  // cleared by OnDestroy.
  PostMessageA(noticeWindow, WM_SHOW_TRAY_NOTICE, 0, 0);
}

void CLarksparDlg::ShowPendingNotices() {
  // This local hides the member of the same name, the notice history. Taking the whole queue at
  // once keeps the lock short; if three notices were posted, the first message may show all three
  // and the other two find the queue empty.
  std::deque<PendingNotice> notices;
  {
    std::lock_guard<std::mutex> lock(pendingNoticesMutex);
    notices.swap(pendingNotices);
  }
  for (const PendingNotice& notice : notices)
    ShowTrayNoticeOnWindowThread(notice.message, notice.title, notice.encodingFlag);
}

void CLarksparDlg::ShowTrayNoticeOnWindowThread(const std::string& message, const std::string& title,
                                                const std::string& encodingFlag) {
  // Any value but "0", an empty one included, shows the balloon. With "0" the notice is not kept
  // in the history either, so it does not turn up in a later balloon, but the icon still blinks.
  if (settings.GetTipSetting() != "0") {
    notices.AddNotice(NoticeEntry(message, title, encodingFlag));
    trayIcon.ShowBalloon(notices.BuildNoticeText(), "信息", kNoticeBalloonTimeout);
  }
  trayBlink.Start();
}

void CLarksparDlg::OnDestroy() {
  {
    std::lock_guard<std::mutex> lock(pendingNoticesMutex);
    // Comes first, so that notices raised during the steps below are dropped instead of posted to
    // a window that is going. The lock ends before those steps because ShowTrayNotice, which
    // captureLink and pageCapture can call, takes the same mutex.
    noticeWindow = nullptr;
    pendingNotices.clear();
  }
  captureLink.Detach();
  servicePanel.Detach();
  pageCapture.DestroyFormWindows();
  trayIcon.Remove();
}
