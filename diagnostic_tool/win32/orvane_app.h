// The application object of OrvaneSetup: the diagnostic window, modal.
#pragma once

#include "application.h"

class COrvaneApp : public Application {
 protected:
  // Shows the main window; false: the program ends when it has closed.
  bool InitInstance() override;
};
