// The extraction: search, backup copies, report, archive entries, and the
// temporary file that becomes the archive.
#include "extract_logs.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "code_pages.h"

namespace {

// Names tried for the temporary file, "<archive>.<n>.tmp": a file of such a
// name that is not ours (another extraction's, or the user's) is never touched.
constexpr int kTemporaryNameAttempts = 100;

// Tells nothing and never stops.
class SilentObserver final : public ExtractionObserver {
 public:
  void OnProgress(const std::string&, std::uint64_t, std::uint64_t) override {}
  bool StopRequested() override { return false; }
};

// The archive while it is written: its temporary file is removed when the
// object goes, unless Keep gave it the archive's name.
class TemporaryArchive {
 public:
  TemporaryArchive(LogFiles& files, const std::string& archivePath) : files(files) {
    for (int n = 0; n < kTemporaryNameAttempts && !file; ++n) {
      path = archivePath + "." + std::to_string(n) + ".tmp";
      file = files.CreateArchive(path);
    }
  }
  ~TemporaryArchive() {
    if (!file) return;
    file.reset();  // closed before it can be removed
    files.Remove(path);
  }
  TemporaryArchive(const TemporaryArchive&) = delete;
  TemporaryArchive& operator=(const TemporaryArchive&) = delete;

  bool Created() const { return file != nullptr; }
  ArchiveFile& File() { return *file; }

  // Flushes and closes the file and gives it the archive's name.
  bool Keep(const std::string& archivePath) {
    if (!file->Close() || !files.MoveReplacing(path, archivePath)) return false;
    file.reset();
    return true;
  }

 private:
  LogFiles& files;
  std::string path;
  std::unique_ptr<ArchiveFile> file;
};

// A log ready to be packed: what the report says of it and its open source.
struct OpenedLog {
  PackedLog facts;
  std::unique_ptr<ZipSource> source;
};

// Copies every log into the backup folder and opens what will be packed.
// Without a copy (no backup folder, a full disk) the log itself is read,
// while the server may still write to it: a log missing from the archive
// would go unnoticed by whoever reads it. False when a log cannot be opened
// or the observer asks to stop.
bool CopyAndOpenLogs(LogFiles& files, ExtractionObserver& observer, const std::string& logsFolder,
                     const std::string& backupFolder, const std::vector<std::string>& names,
                     std::vector<OpenedLog>& logs) {
  for (const std::string& name : names) {
    if (observer.StopRequested()) return false;
    observer.OnProgress(name, 0, 0);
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

// A log's source as the writer reads it: each read is counted and told to
// the observer, and a stop request reads as a read error, which fails the
// archive.
class ObservedSource final : public ZipSource {
 public:
  ObservedSource(ZipSource& source, ExtractionObserver& observer, const std::string& name,
                 std::uint64_t& packed, std::uint64_t total)
      : source(source), observer(observer), name(name), packed(packed), total(total) {}
  std::uint64_t Size() const override { return source.Size(); }
  DosDateTime Modified() const override { return source.Modified(); }
  std::int64_t Read(char* buffer, std::size_t size) override {
    if (observer.StopRequested()) return -1;
    const std::int64_t read = source.Read(buffer, size);
    if (read > 0) packed += static_cast<std::uint64_t>(read);
    observer.OnProgress(name, std::min(packed, total), total);
    return read;
  }

 private:
  ZipSource& source;
  ExtractionObserver& observer;
  const std::string& name;
  std::uint64_t& packed;
  const std::uint64_t total;
};

std::vector<PackedLog> FactsOf(const std::vector<OpenedLog>& logs) {
  std::vector<PackedLog> facts;
  for (const OpenedLog& log : logs) facts.push_back(log.facts);
  return facts;
}

// Entry names are UTF-8, as the writer flags them; the system gives the
// names in its ANSI code page.
std::string EntryName(const std::string& fileName) {
  return FromUtf16(ToUtf16(fileName, CodePage::Ansi), CodePage::Utf8);
}

bool PackLogs(ZipWriter& writer, const ReportBuilder& report, ExtractionObserver& observer,
              std::vector<OpenedLog>& logs) {
  if (report) {
    TextSource text(report(FactsOf(logs)));
    if (!writer.AddEntry(kReportEntryName, text)) return false;
  }
  std::uint64_t total = 0, packed = 0;
  for (const OpenedLog& log : logs) total += log.facts.size;
  for (OpenedLog& log : logs) {
    ObservedSource source(*log.source, observer, log.facts.name, packed, total);
    if (!writer.AddEntry(EntryName(log.facts.name), source)) return false;
    log.source.reset();  // the copy is closed once packed
  }
  return !observer.StopRequested() && writer.Finish();
}

std::string FolderOf(const std::string& pattern) {
  return pattern.substr(0, pattern.find_last_of('\\') + 1);
}

bool Extract(const ProductSettings& settings, LogFiles& files, const std::string& archivePath,
             const ReportBuilder& report, ExtractionObserver& observer, const ZipOptions& options) {
  const std::string pattern = LogPattern(settings);
  const std::string backupFolder = BackupFolder(settings);
  const std::vector<std::string> names = files.FindFiles(pattern);
  if (names.empty()) return false;

  // Without an archive the user would be told of a success with nothing to
  // send: that is a failure, and no backup copy is made for nothing.
  TemporaryArchive archive(files, archivePath);
  if (!archive.Created()) return false;
  std::vector<OpenedLog> logs;
  if (!CopyAndOpenLogs(files, observer, FolderOf(pattern), backupFolder, names, logs)) return false;
  // The writer's choices: deflate level 6, each entry stamped with the
  // last-write time of the file it was read from, sizes and CRC after the
  // data (one pass, nothing rewritten).
  bool written = false;
  {
    ZipWriter writer(archive.File(), options);
    written = PackLogs(writer, report, observer, logs);
  }
  // A log that cannot be read, a full disk or a stop: no archive that looks
  // whole but lacks a log.
  return written && archive.Keep(archivePath);
}

}  // namespace

std::string LogPattern(const ProductSettings& settings) {
  return settings.GetInstallFolder() + settings.Constants().tomcatFolder + "\\logs\\*.log";
}

std::string BackupFolder(const ProductSettings& settings) {
  return settings.GetInstallFolder() + settings.Constants().tomcatFolder + "\\logsbak\\";
}

bool ExtractLogs(const ProductSettings& settings, LogFiles& files, const std::string& archivePath,
                 const ReportBuilder& report, ExtractionObserver* observer,
                 const ZipOptions& options) {
  SilentObserver silent;
  try {
    return Extract(settings, files, archivePath, report, observer ? *observer : silent, options);
  } catch (...) {
    // The temporary archive is gone with the stack; nothing is left half-written.
    return false;
  }
}
