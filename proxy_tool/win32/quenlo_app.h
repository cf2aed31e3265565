// The application object of QuenloSetup: the start-up rule and the dialog.
#pragma once

#include "application.h"

class CQuenloApp : public Application {
 protected:
  // Shows the proxy dialog, or with "loadie" only when the browser names a
  // proxy. False: the program ends when the dialog has closed.
  bool InitInstance() override;
};
