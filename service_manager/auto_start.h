// Start at logon: the service manager's value in the user's Run key.
#pragma once

#include <string>

#include "product_settings.h"

inline constexpr char kRunKeyPath[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kRunValueName[] = "VellumoAppStoreAuto";

// What the Run value holds when start at logon is on: the program in the
// installation folder. A path with a blank is quoted, or the system could
// take its first word for a program to run.
std::string AutoStartCommand(const std::string& installFolder);

// Writes the Run value: the command when on, empty data when off (the value
// stays). Nothing is written when the Run key cannot be opened; it is never
// created.
void SetAutoStart(const ProductSettings& settings, bool on);

// True when the Run value exists with any data; false when it is empty,
// missing or the key cannot be opened.
bool IsAutoStartSet(const ProductSettings& settings);
