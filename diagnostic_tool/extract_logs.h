// Log extraction: every Catalina log of the application server copied into
// the backup folder "logsbak" and packed into one ZIP archive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "log_files.h"
#include "packed_log.h"
#include "product_settings.h"
#include "zip_writer.h"

// installation folder + tomcat folder + "\logs\*.log"
std::string LogPattern(const ProductSettings& settings);
// installation folder + tomcat folder + "\logsbak\" (the folder is expected to exist)
std::string BackupFolder(const ProductSettings& settings);

// The name of the report entry, the archive's first when there is a report.
inline constexpr char kReportEntryName[] = "diagnostic-report.txt";

// Makes the report's bytes from the logs about to be packed, in their order.
using ReportBuilder = std::function<std::string(const std::vector<PackedLog>&)>;

// Packs the logs into the archive at `archivePath` (replaced when it exists),
// one entry per log named by its file name, read from its backup copy, or
// from the log itself when no copy could be made. Once every copy is made
// and before anything is packed, `report` (when not empty) is called with the
// logs as they will be packed; the bytes it returns become the first entry,
// kReportEntryName. True only when every log is in the archive; false, with
// no archive left behind, when there is no log, the archive cannot be
// created, a log cannot be opened, an entry cannot be written or anything
// throws (the report builder too).
bool ExtractLogs(const ProductSettings& settings, LogFiles& files, const std::string& archivePath,
                 const ReportBuilder& report = {}, const ZipOptions& options = {});
