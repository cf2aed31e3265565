// The log page (dialog 135): the explanation and button "提取日志", which
// packs the server's logs into an archive that the user chooses.
#pragma once

#include <functional>
#include <string>

#include "bitmap_button.h"
#include "dialog.h"

class CDlgLog : public Dialog {
 public:
  // `lastCheckLog` gives the check page's log text for the archive's report.
  explicit CDlgLog(std::function<std::string()> lastCheckLog);

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode, HWND control) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void OnExtractLogs();

  std::function<std::string()> lastCheckLog;
  BitmapButton extractButton;
};
