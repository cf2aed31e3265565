// The check page: starts one check at a time and shows what it reports.
#include "dlg_detect.h"

#include "check_lines.h"
#include "check_thread.h"
#include "resource.h"

CDlgDetect::CDlgDetect() : Dialog(IDD_DETECT_PAGE) {}

void CDlgDetect::DoDataExchange(DataExchange& exchange) {
  exchange.Text(IDC_CHECK_LOG, m_strCheckLog);
}

bool CDlgDetect::OnInitDialog() {
  Dialog::OnInitDialog();
  detectButton.Attach(Handle(), IDC_DETECT);
  detectButton.SetBitmap(IDB_DETECT_BUTTON, IDB_DETECT_BUTTON_2X);
  busyPicture.Attach(Handle(), IDC_BUSY_PICTURE);
  accessibleNames.Name(Item(IDC_CHECK_LOG), kCheckLogName);
  return true;
}

bool CDlgDetect::OnCommand(int id, int notifyCode, HWND) {
  if (id != IDC_DETECT || notifyCode != BN_CLICKED) return false;
  OnDetect();
  return true;
}

void CDlgDetect::OnDetect() {
  // One check at a time: the button is disabled while one runs, and a press
  // that still arrives (a queued message) is ignored.
  if (events) return;
  m_strCheckLog.clear();
  UpdateData(false);
  HWND page = Handle();
  events = std::make_shared<CheckEventQueue>([page] { PostMessageA(page, WM_CHECK_EVENTS, 0, 0); });
  ScopedKernelHandle thread = StartCheckThread(events);
  if (!thread.IsValid()) {
    events.reset();
    return;
  }
  m_hCheckThread = std::move(thread);
  EnableItem(IDC_DETECT, false);
}

bool CDlgDetect::OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) {
  if (message != WM_CHECK_EVENTS) return false;
  TakeCheckEvents();
  return true;
}

void CDlgDetect::TakeCheckEvents() {
  if (!events) return;
  for (const CheckEvent& event : events->TakeAll()) {
    switch (event.kind) {
      case CheckEvent::Kind::Line:
        AppendCheckLine(event.text);
        break;
      case CheckEvent::Kind::StartAnimation:
        StartBusyAnimation(event.text);
        break;
      case CheckEvent::Kind::StopAnimation:
        StopBusyAnimation();
        break;
      case CheckEvent::Kind::Finished:
        events.reset();
        EnableItem(IDC_DETECT, true);
        return;
    }
  }
}

void CDlgDetect::AppendCheckLine(const std::string& text) {
  HWND edit = Item(IDC_CHECK_LOG);
  SetItemText(IDC_CHECK_LOG, ItemText(IDC_CHECK_LOG) + text + "\r\n");
  // The newest line in view.
  const LRESULT length = GetWindowTextLengthA(edit);
  SendMessageA(edit, EM_SETSEL, length, length);
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  ShowWindow(edit, SW_SHOW);
  m_strCheckLog += text + "\r\n";
}

void CDlgDetect::StartBusyAnimation(const std::string& gifPath) {
  ShowWindow(Item(IDC_BUSY_PICTURE), SW_SHOW);
  ShowWindow(Item(IDC_BUSY_LABEL), SW_SHOW);
  if (busyPicture.Load(gifPath)) busyPicture.Draw();
}

void CDlgDetect::StopBusyAnimation() {
  busyPicture.Unload();
  ShowWindow(Item(IDC_BUSY_PICTURE), SW_HIDE);
  ShowWindow(Item(IDC_BUSY_LABEL), SW_HIDE);
  // Repainted whole without hiding and showing the page: while the log page
  // is the one shown, showing this page would cover it.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDlgDetect::OnDestroy() {
  // A check still running writes into the queue from now on without ever
  // reaching the destroyed window.
  if (events) events->Detach();
  events.reset();
  busyPicture.Unload();
  accessibleNames.Clear();
}
