// Texts of the main window and the tray icon, built from the product name.
#pragma once

#include <string>

// The main window's title; a running instance is found by exactly this title.
std::string WindowTitle(const std::string& productName);

// Check box 1012: start the service manager with the system.
std::string LogonCheckBoxText(const std::string& productName);

// The tray icon's tip: the product name, cut to the 127 bytes of the tip field
// without splitting a character.
std::string TrayTip(const std::string& productName);
