// Preference commands: flags in the product key, nothing shown.
#include "preferences.h"

// Turns each known command into one fixed settings write; an unknown one writes nothing. True says
// only that the command was known, not that the value was stored.
bool ApplyPreferenceCommand(const ProductSettings& settings, int command) {
  switch (command) {
    case kCmdSetAuto:
      settings.SetSaveAutomatically("1");
      return true;
    case kCmdUnsetAuto:
      settings.SetSaveAutomatically("0");
      return true;
    case kCmdSetWnd:
      settings.SetAppSetting("showdlg", "1");
      return true;
    case kCmdUnsetWnd:
      settings.SetAppSetting("showdlg", "0");
      return true;
    default:
      return false;
  }
}
