// The file that the service control manager runs for a service's command
// line, and whether it belongs to this installation.
#pragma once

#include <optional>
#include <string>

#include "installed_service_port.h"

// The existing file that `commandLine` starts, full and long, as the system
// finds it: a path in quotes is the text between them; an unquoted line is
// tried as the system's process start tries it, the text up to the first
// blank, then up to the second, and so on up to the whole line, each with
// ".exe" appended when its file name has no extension; the first that names
// an existing file is the program (so "C:\Program Files\x.exe" is
// "C:\Program.exe" where that file exists). Nothing when no file is found or
// the quote is not closed.
std::optional<std::string> ServiceBinaryFile(const std::string& commandLine, InstalledServicePort& system);

// True when the named service exists and the file it runs lies below the
// folder of this program's own executable, which only an administrator can
// change in an installation under Program Files.
bool ServiceBelongsToInstallation(const std::string& serviceName, InstalledServicePort& system);
