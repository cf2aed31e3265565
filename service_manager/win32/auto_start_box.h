// Check box 1012 of the main window: start the service manager at logon.
#pragma once

#include "dialog.h"
#include "product_settings.h"

class AutoStartBox {
 public:
  AutoStartBox(Dialog& window, const ProductSettings& settings) : window(window), settings(settings) {}

  // Ticks the box when the Run value is set; never unticks it (only the
  // user does).
  void RefreshAutoStartBox();
  void OnClicked();

 private:
  Dialog& window;
  const ProductSettings& settings;
};
