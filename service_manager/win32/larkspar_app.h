// The service manager's application object: start-up with the import and the
// single-instance test, the main window's life, exit.
#pragma once

#include <memory>
#include <optional>

#include "application.h"
#include "larkspar_dlg.h"

class CLarksparApp final : public Application {
 protected:
  bool InitInstance() override;
  int ExitInstance(int exitCode) override;

 private:
  std::unique_ptr<CLarksparDlg> mainWindow;
  bool oleInitialised = false;
  std::optional<unsigned long> elevatedCopyExitCode;  // set in a copy started for one job
};
