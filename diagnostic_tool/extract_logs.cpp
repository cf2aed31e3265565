// The extraction: search, backup copy, archive entry, per log.
#include "extract_logs.h"

namespace {

bool AddLog(LogFiles& files, ZipWriter& writer, const std::string& logsFolder,
            const std::string& backupFolder, const std::string& name) {
  const std::string log = logsFolder + name;
  const std::string copy = backupFolder + name;
  // Without a copy (no backup folder, a full disk) the log itself is read,
  // while the server may still write to it: a log missing from the archive
  // would go unnoticed by whoever reads it.
  const bool copied = files.CopyReplacing(log, copy);
  std::unique_ptr<ZipSource> source = files.OpenForReading(copied ? copy : log);
  return source && writer.AddEntry(name, *source);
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
                 const ZipOptions& options) {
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
  bool written = true;
  {
    ZipWriter writer(*archive, options);
    for (const std::string& name : names) {
      written = AddLog(files, writer, FolderOf(pattern), backupFolder, name);
      if (!written) break;
    }
    written = written && writer.Finish();
  }
  written = archive->Close() && written;
  // A log that cannot be read, or a full disk: no archive that looks whole
  // but lacks a log.
  if (!written) files.Remove(archivePath);
  return written;
}
