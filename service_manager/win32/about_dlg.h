// The about box: product name, version and the installed components.
#pragma once

#include <string>

#include "dialog.h"
#include "product_settings.h"
#include "win32_registry.h"

class CAboutDlg final : public Dialog {
 public:
  CAboutDlg();

 protected:
  void DoDataExchange(DataExchange& exchange) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void OnShowWindow(bool shown);

  Win32Registry registry;
  ProductSettings settings;
  std::string version;
  std::string productName;
};
