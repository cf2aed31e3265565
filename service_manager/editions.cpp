// Edition rules of the service manager.
#include "editions.h"

// Compares the edition text exactly, case included, so an unknown `stype` may import but gets no
// timers, window toggle or display at start.
bool ImportAllowed(const std::string& stype) { return stype != "ent"; }

bool ShownAtStart(const std::string& stype, const std::string& argument) {
  return RunsServiceTimers(stype) && argument == "loadgui";
}

bool CanToggleWindow(const std::string& stype) {
  return stype == "normal" || stype == "ent" || stype == "app";
}

bool RunsServiceTimers(const std::string& stype) { return stype == "normal" || stype == "ent"; }
