// The log page: save dialog, extraction on its own thread, progress, outcome.
#include "dlg_log.h"

#include <commctrl.h>

#include "application.h"
#include "archive_path_choice.h"
#include "extraction_thread.h"
#include "report_builder.h"
#include "resource.h"
#include "save_file_dialog.h"

namespace {

// The progress bar counts in thousandths: its range is an int, logs are not.
constexpr int kProgressSteps = 1000;
// How long a page being destroyed waits for a stopped extraction to remove
// its temporary file (a copy of a large log cannot be cut short).
constexpr DWORD kStopWaitMilliseconds = 30000;

}  // namespace

CDlgLog::CDlgLog(std::function<std::string()> lastCheckLog)
    : Dialog(IDD_LOG_PAGE), lastCheckLog(std::move(lastCheckLog)) {}

bool CDlgLog::OnInitDialog() {
  Dialog::OnInitDialog();
  extractButton.Attach(Handle(), IDC_EXTRACT_LOGS);
  extractButton.SetBitmap(IDB_EXTRACT_BUTTON, IDB_EXTRACT_BUTTON_2X);
  SendMessageA(Item(IDC_EXTRACT_PROGRESS), PBM_SETRANGE32, 0, kProgressSteps);
  return true;
}

bool CDlgLog::OnCommand(int id, int notifyCode, HWND) {
  if (id != IDC_EXTRACT_LOGS || notifyCode != BN_CLICKED) return false;
  OnExtractLogs();
  return true;
}

void CDlgLog::OnExtractLogs() {
  // One extraction at a time: the button is disabled while one runs, and a
  // press that still arrives (a queued message) is ignored.
  if (status) return;
  Win32ArchiveChoice dialogs(Handle());
  const std::string target = ChooseArchiveTarget(dialogs);
  if (target.empty()) return;
  bool started = false;
  try {
    ReportBuilder report = MakeReportBuilder(lastCheckLog());
    HWND page = Handle();
    status = std::make_shared<ExtractionStatus>(
        [page] { PostMessageA(page, WM_EXTRACTION_STATUS, 0, 0); });
    extractionThread = StartExtractionThread(target, std::move(report), status);
    started = extractionThread.IsValid();
  } catch (...) {
    started = false;
  }
  if (!started) {
    status.reset();
    ShowMessageBox("提取日志文件失败！", Application::ProgramName("OrvaneSetup"), MB_OK);
    return;
  }
  EnableItem(IDC_EXTRACT_LOGS, false);
  ShowProgress({});
  ShowProgressControls(true);
}

bool CDlgLog::OnMessage(UINT message, WPARAM, LPARAM, LRESULT*) {
  if (message != WM_EXTRACTION_STATUS) return false;
  TakeExtractionStatus();
  return true;
}

void CDlgLog::TakeExtractionStatus() {
  if (!status) return;
  const ExtractionStatus::Snapshot snapshot = status->Take();
  if (!snapshot.finished) {
    ShowProgress(snapshot);
    return;
  }
  status.reset();
  WaitForSingleObject(extractionThread.Get(), INFINITE);  // it has only to return
  extractionThread = {};
  ShowProgressControls(false);
  EnableItem(IDC_EXTRACT_LOGS, true);
  if (closeWhenDone) {
    PostMessageA(GetAncestor(Handle(), GA_ROOT), WM_CLOSE, 0, 0);
    return;
  }
  ShowMessageBox(snapshot.extracted ? "提取日志文件成功！" : "提取日志文件失败！",
                 Application::ProgramName("OrvaneSetup"), MB_OK);
}

void CDlgLog::ShowProgress(const ExtractionStatus::Snapshot& snapshot) {
  const double part = snapshot.total == 0 ? 0.0
                                          : static_cast<double>(snapshot.packed) / snapshot.total;
  SendMessageA(Item(IDC_EXTRACT_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(part * kProgressSteps), 0);
  SetItemText(IDC_EXTRACT_FILE, snapshot.file);
}

void CDlgLog::ShowProgressControls(bool show) {
  for (int id : {IDC_EXTRACT_LABEL, IDC_EXTRACT_PROGRESS, IDC_EXTRACT_FILE})
    ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE);
}

bool CDlgLog::StopExtractionAndClose() {
  if (!status) return false;
  status->RequestStop();
  closeWhenDone = true;
  return true;
}

void CDlgLog::OnDestroy() {
  // Normally the main window waits for the extraction before it goes; if
  // the page goes anyway, the extraction is stopped and given the time to
  // remove its temporary file before the process ends.
  if (!status) return;
  status->RequestStop();
  WaitForSingleObject(extractionThread.Get(), kStopWaitMilliseconds);
  status.reset();
}
