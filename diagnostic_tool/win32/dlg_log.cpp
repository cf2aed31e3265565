// The log page: save dialog, extraction, outcome.
#include "dlg_log.h"

#include "application.h"
#include "archive_name.h"
#include "extract_logs.h"
#include "report_builder.h"
#include "resource.h"
#include "save_file_dialog.h"
#include "win32_registry.h"

CDlgLog::CDlgLog(std::function<std::string()> lastCheckLog)
    : Dialog(IDD_LOG_PAGE), lastCheckLog(std::move(lastCheckLog)) {}

bool CDlgLog::OnInitDialog() {
  Dialog::OnInitDialog();
  extractButton.Attach(Handle(), IDC_EXTRACT_LOGS);
  extractButton.SetBitmap(IDB_EXTRACT_BUTTON, IDB_EXTRACT_BUTTON_2X);
  return true;
}

bool CDlgLog::OnCommand(int id, int notifyCode, HWND) {
  if (id != IDC_EXTRACT_LOGS || notifyCode != BN_CLICKED) return false;
  OnExtractLogs();
  return true;
}

void CDlgLog::OnExtractLogs() {
  const std::string chosen = ChooseArchivePath(Handle());
  if (chosen.empty()) return;
  bool extracted = false;
  try {
    Win32Registry registry;
    ProductSettings settings(registry, ToolConstants());
    extracted = ExtractLogs(settings, *SystemLogFiles(), WithArchiveExtension(chosen),
                            MakeReportBuilder(lastCheckLog()));
  } catch (...) {
    extracted = false;
  }
  ShowMessageBox(extracted ? "提取日志文件成功！" : "提取日志文件失败！",
                 Application::ProgramName("OrvaneSetup"), MB_OK);
}
