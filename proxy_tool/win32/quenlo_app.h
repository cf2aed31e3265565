// The application object of QuenloSetup: the start-up rule and the dialog,
// or, started as the elevated copy, the one save it was started for.
#pragma once

#include <optional>

#include "application.h"

class CQuenloApp : public Application {
 protected:
  // Shows the proxy dialog, or with "loadie" only when the browser names a
  // proxy. False: the program ends when the dialog has closed.
  bool InitInstance() override;
  // The elevated copy's exit code when it ran as one.
  int ExitInstance(int exitCode) override;

 private:
  std::optional<unsigned long> elevatedSaveExitCode;
};
