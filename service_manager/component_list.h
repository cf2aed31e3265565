// The about box's list of installed components.
#pragma once

#include <string>
#include <vector>

// Splits the service list at each CR LF. A final CR LF adds no empty item; a
// leading or doubled one does. Empty text gives no items.
std::vector<std::string> SplitComponentList(const std::string& text);
