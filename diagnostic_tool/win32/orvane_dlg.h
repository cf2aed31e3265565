// The main window (dialog 102): a tab control with the check page and the
// log page, the about item of the system menu, and "关闭".
#pragma once

#include "dialog.h"
#include "dlg_detect.h"
#include "dlg_log.h"
#include "scoped_handle.h"

class COrvaneDlg : public Dialog {
 public:
  COrvaneDlg();

 protected:
  bool OnInitDialog() override;
  bool OnNotify(int id, NMHDR* header, LRESULT* result) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void AddTabsAndPages();
  void PlacePages();
  // The window closes once a running extraction has stopped and removed its
  // temporary file; true while that is awaited.
  bool WaitingForExtraction();
  void OnTabChanged();

  HICON m_hIcon;
  ScopedIcon smallIcon;  // the title bar's, from the icon's own small image
  CDlgDetect m_detectPage;
  CDlgLog m_logPage;
};
