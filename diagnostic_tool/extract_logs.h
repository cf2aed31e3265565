// Log extraction: every Catalina log of the application server copied into
// the backup folder "logsbak" and packed into one ZIP archive.
#pragma once

#include <cstdint>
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

// What a running extraction tells and asks, on the thread that runs it.
class ExtractionObserver {
 public:
  virtual ~ExtractionObserver() = default;
  // The log `file` is being copied (`packed` and `total` are 0 then) or
  // packed: `packed` of the `total` bytes of all logs are in the archive.
  virtual void OnProgress(const std::string& file, std::uint64_t packed, std::uint64_t total) = 0;
  // True ends the extraction as a failure, at the next log or block.
  virtual bool StopRequested() = 0;
};

// Packs the logs into the archive at `archivePath`, one entry per log named
// by its file name (UTF-8 in the archive), read from its backup copy, or from
// the log itself when no copy could be made. Once every copy is made and
// before anything is packed, `report` (when not empty) is called with the
// logs as they will be packed; the bytes it returns become the first entry,
// kReportEntryName.
// The archive is written under a temporary name beside `archivePath` and
// takes that name, replacing a file there, only once it is complete and on
// the disk. True only then; false when there is no log, the archive cannot be
// created, a log cannot be opened, an entry cannot be written, the observer
// asks to stop or anything throws (the report builder too, or a deflating
// thread that cannot start): the temporary file is then removed and a file
// of the archive's name stays as it was.
bool ExtractLogs(const ProductSettings& settings, LogFiles& files, const std::string& archivePath,
                 const ReportBuilder& report = {}, ExtractionObserver* observer = nullptr,
                 const ZipOptions& options = {});
