// The log page (dialog 135): the explanation and button "提取日志", which
// packs the server's logs into an archive that the user chooses.
#pragma once

#include "bitmap_button.h"
#include "dialog.h"

class CDlgLog : public Dialog {
 public:
  CDlgLog();

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode, HWND control) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void OnExtractLogs();

  BitmapButton extractButton;
};
