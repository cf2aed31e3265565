// The name the log archive gets from the save dialog's choice.
#pragma once

#include <string>

// `path` as chosen, with ".ykr" appended unless its last three characters are
// exactly "ykr" (lower case).
std::string WithArchiveExtension(const std::string& path);
