// What each edition of the installation (`stype` of webpage.config) offers.
#pragma once

#include <string>

// Form-definition files are imported by every edition except "ent".
bool ImportAllowed(const std::string& stype);

// The main window is shown at start only by "normal" and "ent", and only when
// started with the exact argument "loadgui".
bool ShownAtStart(const std::string& stype, const std::string& argument);

// The window can be shown and hidden from the tray in "normal", "ent", "app".
bool CanToggleWindow(const std::string& stype);

// The service poll and the hourly updater run in "normal" and "ent" only.
bool RunsServiceTimers(const std::string& stype);
