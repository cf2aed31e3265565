// The proxy dialog (dialog 102): edits the proxy field set, reloads it from
// the browser, saves it into system.config and tests it through the local
// server's proxy test page.
#pragma once

#include <string>

#include "accessible_names.h"
#include "bitmap_button.h"
#include "dialog.h"
#include "product_settings.h"
#include "proxy_fields.h"
#include "scoped_handle.h"
#include "win32_elevated_save.h"
#include "win32_registry.h"
#include "win32_winhttp.h"

class CQuenloDlg : public Dialog, public ProxyFields {
 public:
  CQuenloDlg();

  // Fills the fields from the browser settings and shows them; false, with
  // nothing changed, when the settings or the script give no answer.
  bool LoadBrowserProxy();
  // Fills the fields from system.config and shows them.
  void LoadProxySettings();
  // Copies the controls into the fields and enables the twelve edits only
  // when a proxy is used.
  void UpdateProxyControls();

 protected:
  void DoDataExchange(DataExchange& exchange) override;
  bool OnInitDialog() override;
  bool OnCommand(int id, int notifyCode, HWND control) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

 private:
  void OnUseProxy();
  void OnResetToBrowser();
  void OnSaveAndTest();
  void ShowMessage(const std::string& text) const;
  void NameProxyEdits();
  // The shield on "保存并测试" while saving needs administrator rights.
  void ShowSaveShield();

  HICON m_hIcon;
  ScopedIcon smallIcon;  // the title bar's, from the icon's own small image
  Win32Registry registry;
  ProductSettings settings;
  Win32WinHttp http;
  AccessibleNames accessibleNames;
  Win32ElevatedSave elevation;
  BitmapButton saveButton;  // takes over "保存并测试" only to show the shield
};
