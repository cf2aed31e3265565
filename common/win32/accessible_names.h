// Names that screen readers say for controls whose shown text does not name
// them (an edit beside a label that names a whole row, a log without a
// label), given through the system's accessibility annotation service
// without changing anything the window shows.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "com_ptr.h"

class AccessibleNames {
 public:
  AccessibleNames() = default;
  // Clears what is still annotated.
  ~AccessibleNames();
  AccessibleNames(const AccessibleNames&) = delete;
  AccessibleNames& operator=(const AccessibleNames&) = delete;

  // Gives `control` the name `text` (narrow text of the ANSI code page).
  // False, with nothing changed, where the system has no annotation service
  // (the control keeps the name the system gives it).
  bool Name(HWND control, const std::string& text);
  // Removes every name given here: at WM_DESTROY of the window that holds
  // the controls, while they still exist.
  void Clear();

 private:
  bool Connect();

  bool comInitialised = false;  // this object's CoInitializeEx, undone by Clear
  bool connectTried = false;
  ComPtr<IAccPropServices> services;
  std::vector<HWND> named;
};
