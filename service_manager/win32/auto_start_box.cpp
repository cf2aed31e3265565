// Box 1012 and the Run value.
#include "auto_start_box.h"

#include "auto_start.h"
#include "resource.h"

// Carries the auto-start setting both ways: into the box on refresh, and out of it on a click.
void AutoStartBox::RefreshAutoStartBox() {
  if (IsAutoStartSet(settings)) window.SetCheckState(IDC_AUTO_START, BST_CHECKED);
}

void AutoStartBox::OnClicked() { SetAutoStart(settings, window.CheckState(IDC_AUTO_START) == BST_CHECKED); }
