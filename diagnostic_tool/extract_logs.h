// Log extraction: every Catalina log of the application server copied into
// the backup folder "logsbak" and packed into one ZIP archive.
#pragma once

#include <string>

#include "log_files.h"
#include "product_settings.h"
#include "zip_writer.h"

// installation folder + tomcat folder + "\logs\*.log"
std::string LogPattern(const ProductSettings& settings);
// installation folder + tomcat folder + "\logsbak\" (the folder is expected to exist)
std::string BackupFolder(const ProductSettings& settings);

// Packs the logs into the archive at `archivePath` (replaced when it exists),
// one entry per log named by its file name, read from its backup copy, or
// from the log itself when no copy could be made. True only when every log is
// in the archive; false, with no archive left behind, when there is no log,
// the archive cannot be created or an entry cannot be written.
bool ExtractLogs(const ProductSettings& settings, LogFiles& files, const std::string& archivePath,
                 const ZipOptions& options = {});
