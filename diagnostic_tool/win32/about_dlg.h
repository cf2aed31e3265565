// The about box (dialog 100): icon, "Orvane 1.0 版" and OK.
#pragma once

#include "dialog.h"
#include "resource.h"

class CAboutDlg : public Dialog {
 public:
  CAboutDlg() : Dialog(IDD_ABOUTBOX) {}
};
