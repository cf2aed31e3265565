// The log page (dialog 135): the explanation and button "提取日志", which
// packs the server's logs into an archive that the user chooses. The
// extraction runs on a thread of its own; the page shows its progress.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bitmap_button.h"
#include "dialog.h"
#include "extract_logs.h"
#include "extraction_status.h"
#include "scoped_handle.h"

// Posted to the page when the extraction's status changed.
inline constexpr UINT WM_EXTRACTION_STATUS = WM_APP + 2;

class CDlgLog : public Dialog {
 public:
  // `lastCheckLog` gives the check page's log text for the archive's report.
  explicit CDlgLog(std::function<std::string()> lastCheckLog);

  bool ExtractionRunning() const { return status != nullptr; }
  // Asks a running extraction to stop; when it has ended (its temporary
  // file removed) the main window is sent WM_CLOSE. False when none runs.
  bool StopExtractionAndClose();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;
  // Enter and Esc belong to the main window, not to a page.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void OnExtractLogs();
  void TakeExtractionStatus();
  void ShowProgress(const ExtractionStatus::Snapshot& snapshot);
  void ShowProgressControls(bool show);

  std::function<std::string()> lastCheckLog;
  BitmapButton extractButton;
  std::shared_ptr<ExtractionStatus> status;  // of the running extraction, if any
  ScopedKernelHandle extractionThread;
  bool closeWhenDone = false;
};
