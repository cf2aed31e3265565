// The extraction: search, backup copies, report, archive entries.
#include "extract_logs.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// A log ready to be packed: what the report says of it and its open source.
struct OpenedLog {
  PackedLog facts;
  std::unique_ptr<ZipSource> source;
};

// Copies every log into the backup folder and opens what will be packed.
// Without a copy (no backup folder, a full disk) the log itself is read,
// while the server may still write to it: a log missing from the archive
// would go unnoticed by whoever reads it. False when a log cannot be opened.
bool CopyAndOpenLogs(LogFiles& files, const std::string& logsFolder,
                     const std::string& backupFolder, const std::vector<std::string>& names,
                     std::vector<OpenedLog>& logs) {
  for (const std::string& name : names) {
    const bool copied = files.CopyReplacing(logsFolder + name, backupFolder + name);
    OpenedLog log;
    log.source = files.OpenForReading((copied ? backupFolder : logsFolder) + name);
    if (!log.source) return false;
    log.facts.name = name;
    log.facts.size = log.source->Size();
    log.facts.modified = log.source->Modified();
    log.facts.fromBackup = copied;
    logs.push_back(std::move(log));
  }
  return true;
}

DosDateTime CurrentDosTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  if (localtime_s(&local, &now) != 0) return {};
#else
  if (!localtime_r(&now, &local)) return {};
#endif
  return ToDosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec);
}

// The report's bytes as an entry, stamped with the time it was made.
class TextSource final : public ZipSource {
 public:
  explicit TextSource(std::string text) : text(std::move(text)), made(CurrentDosTime()) {}
  std::uint64_t Size() const override { return text.size(); }
  DosDateTime Modified() const override { return made; }
  std::int64_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, text.size() - at);
    std::memcpy(buffer, text.data() + at, count);
    at += count;
    return static_cast<std::int64_t>(count);
  }

 private:
  std::string text;
  DosDateTime made;
  std::size_t at = 0;
};

std::vector<PackedLog> FactsOf(const std::vector<OpenedLog>& logs) {
  std::vector<PackedLog> facts;
  for (const OpenedLog& log : logs) facts.push_back(log.facts);
  return facts;
}

bool PackLogs(ZipWriter& writer, const ReportBuilder& report, std::vector<OpenedLog>& logs) {
  if (report) {
    TextSource text(report(FactsOf(logs)));
    if (!writer.AddEntry(kReportEntryName, text)) return false;
  }
  for (OpenedLog& log : logs) {
    if (!writer.AddEntry(log.facts.name, *log.source)) return false;
    log.source.reset();  // the copy is closed once packed
  }
  return writer.Finish();
}

std::string FolderOf(const std::string& pattern) {
  return pattern.substr(0, pattern.find_last_of('\\') + 1);
}

}  // namespace

std::string LogPattern(const ProductSettings& settings) {
  return settings.GetInstallFolder() + settings.Constants().tomcatFolder + "\\logs\\*.log";
}

std::string BackupFolder(const ProductSettings& settings) {
  return settings.GetInstallFolder() + settings.Constants().tomcatFolder + "\\logsbak\\";
}

bool ExtractLogs(const ProductSettings& settings, LogFiles& files, const std::string& archivePath,
                 const ReportBuilder& report, const ZipOptions& options) {
  const std::string pattern = LogPattern(settings);
  const std::string backupFolder = BackupFolder(settings);
  const std::vector<std::string> names = files.FindFiles(pattern);
  if (names.empty()) return false;

  // Without an archive the user would be told of a success with nothing to
  // send: that is a failure, and no backup copy is made for nothing.
  std::unique_ptr<ArchiveFile> archive = files.CreateArchive(archivePath);
  if (!archive) return false;
  // The writer's choices: deflate level 6, each entry stamped with the
  // last-write time of the file it was read from, sizes and CRC after the
  // data (one pass, nothing rewritten).
  bool written = false;
  try {
    std::vector<OpenedLog> logs;
    if (CopyAndOpenLogs(files, FolderOf(pattern), backupFolder, names, logs)) {
      ZipWriter writer(*archive, options);
      written = PackLogs(writer, report, logs);
    }
  } catch (...) {
    written = false;
  }
  written = archive->Close() && written;
  // A log that cannot be read, or a full disk: no archive that looks whole
  // but lacks a log.
  if (!written) files.Remove(archivePath);
  return written;
}
