// Tests of the log extraction on real folders: the archive read back by
// independent readers, the backup copies, and the failures the user is told.
#include "extract_logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "catalina_text.h"
#include "fake_registry.h"
#include "temp_folder.h"
#include "zip_readers.h"

namespace {

// Runs the extraction on real folders and reads the archive back with Python and unzip, so that
// the writer is not judged by its own code. The logs are first copied to the backup folder, then
// the report is asked for, and then report and logs are packed into a temporary file that takes
// the archive's name at the end. Failures come from a wrapper around the real file system that
// spoils one operation. The fixture holds the arguments of a run, which a test changes before
// calling Extract.
const std::string kLogs = "apache-tomcat-6.0.16/logs/";
const std::string kBackup = "apache-tomcat-6.0.16/logsbak/";

// The real file system, with one operation made to fail.
class FailingLogFiles : public LogFiles {
 public:
  std::string failOpen;          // this path cannot be opened, also not for copying
  std::string failCopy;          // this path cannot be copied
  std::string throwOnRead;       // reading this path throws
  // The largest value means no limit, so a test that does not set it never sees a full disk.
  std::size_t archiveLimit = ~std::size_t{0};  // the archive's disk is full after this many bytes
  bool failMove = false;         // the finished archive cannot take its name

  std::vector<std::string> FindFiles(const std::string& pattern) override {
    return system->FindFiles(pattern);
  }
  bool CopyReplacing(const std::string& source, const std::string& target) override {
    // A path in failOpen refuses the copy as well, because a file that cannot be read cannot be
    // copied. That leads the extraction to the log itself, where opening fails too.
    return source != failOpen && source != failCopy && system->CopyReplacing(source, target);
  }
  std::unique_ptr<ZipSource> OpenForReading(const std::string& path) override {
    // Null is how this interface reports a file that cannot be opened; no exception is involved.
    if (path == failOpen) return nullptr;
    auto source = system->OpenForReading(path);
    if (path != throwOnRead || !source) return source;
    return std::make_unique<ThrowingSource>(std::move(source));
  }
  std::unique_ptr<ArchiveFile> CreateArchive(const std::string& path) override {
    auto file = system->CreateArchive(path);
    if (!file) return nullptr;
    // The limit counts for each archive separately, from its first byte.
    return std::make_unique<LimitedArchive>(std::move(file), archiveLimit);
  }
  bool MoveReplacing(const std::string& from, const std::string& to) override {
    return !failMove && system->MoveReplacing(from, to);
  }
  void Remove(const std::string& path) override { system->Remove(path); }

 private:
  // Reads the first block, then throws (no memory for a buffer).
  class ThrowingSource : public ZipSource {
   public:
    explicit ThrowingSource(std::unique_ptr<ZipSource> source) : source(std::move(source)) {}
    std::uint64_t Size() const override { return source->Size(); }
    DosDateTime Modified() const override { return source->Modified(); }
    std::int64_t Read(char* buffer, std::size_t size) override {
      // Letting the first read through makes the failure come midway, when the archive already has
      // content that must be cleaned up.
      if (reads++ > 0) throw std::bad_alloc();
      return source->Read(buffer, size);
    }

   private:
    std::unique_ptr<ZipSource> source;
    int reads = 0;
  };

  class LimitedArchive : public ArchiveFile {
   public:
    LimitedArchive(std::unique_ptr<ArchiveFile> file, std::size_t limit)
        : file(std::move(file)), limit(limit) {}
    bool Write(const char* data, std::size_t size) override {
      // A write that would cross the limit is refused whole and not counted. With 99000 of 100000
      // bytes used, 2000 more fail but 500 would still fit.
      if (written + size > limit) return false;
      written += size;
      return file->Write(data, size);
    }
    bool Close() override { return file->Close(); }

   private:
    std::unique_ptr<ArchiveFile> file;
    std::size_t limit;
    std::size_t written = 0;
  };

  std::unique_ptr<LogFiles> system = SystemLogFiles();
};

class ExtractLogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.SetString("SOFTWARE\\Vellumo", "Path", folder.Path());
    std::filesystem::create_directories(folder.File(kLogs));
    // The backup folder is made here because the extraction does not create it; the test without
    // one depends on that.
    std::filesystem::create_directories(folder.File(kBackup));
  }

  void WriteThreeLogs() {
    // Listed in name order, which is also the order expected in the archive, since entries are
    // compared by index. Different seeds keep the contents apart, so swapped logs would be
    // noticed.
    logs = {{"catalina.2026-12-15.log", CatalinaText(300000, 1)},
            {"catalina.2026-12-16.log", CatalinaText(2500000, 2)},
            {"localhost.2026-12-16.log", "信息: one line\r\n"}};
    for (const auto& [name, bytes] : logs) folder.Write(kLogs + name, bytes);
  }

  // Passes the members as they are at the time of the call, so changes to archive, report,
  // observer or options must come before it.
  bool Extract(LogFiles& files) { return ExtractLogs(settings, files, archive, report, observer, options); }
  bool Extract() { return Extract(*system); }

  void ExpectArchiveHoldsTheLogs() {
    const PythonReading reading = ReadWithPython(archive);
    ASSERT_TRUE(reading.ran);
    EXPECT_EQ(reading.testzip, "ok");
    // A report takes the first place and shifts each log by one: with a report and three logs
    // there are 4 entries, and log 0 is entry 1.
    ASSERT_EQ(reading.entries.size(), logs.size() + (report ? 1 : 0));
    for (std::size_t i = 0; i < logs.size(); ++i) {
      const std::size_t entry = i + (report ? 1 : 0);
      EXPECT_EQ(reading.entries[entry].name, logs[i].first);
      EXPECT_EQ(reading.entries[entry].content, logs[i].second) << logs[i].first;
    }
    EXPECT_TRUE(UnzipTestsClean(archive));
  }

  // The files in the archive's folder, the logs' folder aside.
  std::vector<std::string> FilesBesideTheArchive() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder.Path()))
      if (item.is_regular_file()) names.push_back(item.path().filename().string());
    return names;
  }

  TempFolder folder;
  FakeRegistry registry;
  ProductSettings settings{registry, ToolConstants()};
  std::unique_ptr<LogFiles> system = SystemLogFiles();
  // Uses folder in its initialiser and therefore has to be declared after it.
  std::string archive = folder.File("out.ykr");
  std::vector<std::pair<std::string, std::string>> logs;
  // Empty by default, which means an archive without a report entry.
  ReportBuilder report;
  ExtractionObserver* observer = nullptr;
  ZipOptions options{6, 2, 1 << 18};
};

// Records what it is told; asks to stop once `stopAfter` bytes are packed.
class RecordingObserver : public ExtractionObserver {
 public:
  struct Step {
    std::string file;
    std::uint64_t packed, total;
  };
  void OnProgress(const std::string& file, std::uint64_t packed, std::uint64_t total) override {
    steps.push_back({file, packed, total});
  }
  // Says no until a first step has been told, because back() needs an element. With the default
  // limit it never asks to stop.
  bool StopRequested() override { return !steps.empty() && steps.back().packed > stopAfter; }

  std::vector<Step> steps;
  std::uint64_t stopAfter = ~std::uint64_t{0};
};

TEST_F(ExtractLogsTest, ThreeLogsAreCopiedAndPackedUnderTheirOwnNames) {
  WriteThreeLogs();
  // Would raise the number of entries if it were packed; the comparison of the counts catches
  // that.
  folder.Write(kLogs + "notes.txt", "not a log");
  // Has to be overwritten by the fresh copy, while old.log, which has no counterpart among the
  // logs, must survive the run.
  folder.Write(kBackup + "catalina.2026-12-16.log", "an older copy");
  folder.Write(kBackup + "old.log", "from an earlier run");
  folder.Write("out.ykr", "an older archive, replaced");

  EXPECT_TRUE(Extract());
  ExpectArchiveHoldsTheLogs();
  for (const auto& [name, bytes] : logs) EXPECT_EQ(folder.Read(kBackup + name), bytes);
  EXPECT_EQ(folder.Read(kBackup + "old.log"), "from an earlier run");
}

TEST_F(ExtractLogsTest, ReportIsTheFirstEntryAndKnowsWhereEachLogWasReadFrom) {
  WriteThreeLogs();
  FailingLogFiles noCopyOfOne;
  // Written with backslashes because the wrapper compares it as plain text with the path the
  // extraction builds.
  noCopyOfOne.failCopy = folder.Path() + "\\apache-tomcat-6.0.16\\logs\\catalina.2026-12-16.log";
  std::vector<PackedLog> told;
  // Runs inside Extract, between copying and packing. The list is kept in a local so that it can
  // be checked once the call has returned.
  report = [&](const std::vector<PackedLog>& packed) {
    told = packed;
    // Every copy is made before the report is asked for.
    for (const auto& [name, bytes] : logs) {
      if (name != "catalina.2026-12-16.log") {
        EXPECT_EQ(folder.Read(kBackup + name), bytes);
      }
    }
    return std::string("\xEF\xBB\xBF诊断报告\r\n");
  };

  EXPECT_TRUE(Extract(noCopyOfOne));
  ExpectArchiveHoldsTheLogs();
  const PythonReading reading = ReadWithPython(archive);
  // Fatal, because the next lines index the first entry.
  ASSERT_FALSE(reading.entries.empty());
  EXPECT_EQ(reading.entries[0].name, "diagnostic-report.txt");
  EXPECT_EQ(reading.entries[0].content, "\xEF\xBB\xBF诊断报告\r\n");
  ASSERT_EQ(told.size(), logs.size());
  for (std::size_t i = 0; i < logs.size(); ++i) {
    EXPECT_EQ(told[i].name, logs[i].first);
    EXPECT_EQ(told[i].size, logs[i].second.size());
    // The log whose copy failed was read from its own folder and must be marked so, while the
    // others come from their copies.
    EXPECT_EQ(told[i].fromBackup, logs[i].first != "catalina.2026-12-16.log") << logs[i].first;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File(kBackup + "catalina.2026-12-16.log")));
}

// Whatever fails, an archive of the same name from before stays as it was
// and the temporary file is gone.
TEST_F(ExtractLogsTest, FailureKeepsAnEarlierArchiveAndLeavesNoTemporaryFile) {
  // The path of the copy, not of the log: with a backup folder the packing reads from there, so a
  // throwing read has to be set on that path to be met.
  const std::string secondLog = folder.Path() + "\\apache-tomcat-6.0.16\\logsbak\\catalina.2026-12-16.log";
  struct Case {
    const char* what;
    std::function<void(FailingLogFiles&)> arrange;
  };
  RecordingObserver stopping;
  // Falls inside the second log: the first ends at 300000 bytes, the second at 2800000, so the
  // stop comes with one entry finished and one half done.
  stopping.stopAfter = 1000000;
  const Case cases[] = {
      {"a log that cannot be opened", [&](FailingLogFiles& files) {
         files.failOpen = folder.Path() + "\\apache-tomcat-6.0.16\\logs\\catalina.2026-12-16.log";
       }},
      {"a read that throws", [&](FailingLogFiles& files) { files.throwOnRead = secondLog; }},
      {"a full disk", [](FailingLogFiles& files) { files.archiveLimit = 100000; }},
      {"a name that cannot be taken", [](FailingLogFiles& files) { files.failMove = true; }},
      {"a report that throws", [this](FailingLogFiles&) {
         // The exception must not leave the extraction; it has to come out as a plain false, like
         // the other failures.
         report = [](const std::vector<PackedLog>&) -> std::string { throw std::runtime_error("no report"); };
       }},
      {"a deflating thread that cannot start", [this](FailingLogFiles&) {
         options.startThread = [started = 0](std::function<void()> work) mutable {
           // The first thread starts and the second does not. The one already running must still
           // be ended and joined, since destroying a joinable std::thread terminates the program.
           if (++started > 1) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
           return std::thread(std::move(work));
         };
       }},
      {"a stop asked for midway", [&, this](FailingLogFiles&) { observer = &stopping; }},
  };
  WriteThreeLogs();
  for (const Case& c : cases) {
    FailingLogFiles files;
    // Some cases change the fixture's members, so these are set back before each arrangement.
    // Assigning new options also drops the thread starter of an earlier case.
    report = {};
    observer = nullptr;
    options = {6, 2, 1 << 18};
    c.arrange(files);
    // Written anew for each case, so that one case that spoils the archive does not make the next
    // ones fail.
    folder.Write("out.ykr", "an earlier archive");
    EXPECT_FALSE(Extract(files)) << c.what;
    EXPECT_EQ(folder.Read("out.ykr"), "an earlier archive") << c.what;
    EXPECT_EQ(FilesBesideTheArchive(), std::vector<std::string>{"out.ykr"}) << c.what;
  }
  // Together these show a real stop midway: the limit was passed, and the end was not reached.
  EXPECT_GT(stopping.steps.back().packed, 1000000u);
  EXPECT_LT(stopping.steps.back().packed, stopping.steps.back().total);
}

TEST_F(ExtractLogsTest, TemporaryNameOfSomeoneElseIsLeftAlone) {
  WriteThreeLogs();
  // The name the extraction would try first for its temporary file. It has to choose another
  // instead of overwriting this one.
  folder.Write("out.ykr.0.tmp", "not ours");
  EXPECT_TRUE(Extract());
  ExpectArchiveHoldsTheLogs();
  EXPECT_EQ(folder.Read("out.ykr.0.tmp"), "not ours");
  // The archive and the foreign file; a third would be a temporary file left behind.
  EXPECT_EQ(FilesBesideTheArchive().size(), 2u);
}

TEST_F(ExtractLogsTest, ProgressNamesEachLogAndCountsUpToTheTotal) {
  WriteThreeLogs();
  RecordingObserver recording;
  observer = &recording;
  EXPECT_TRUE(Extract());
  std::uint64_t total = 0;
  for (const auto& [name, bytes] : logs) total += bytes.size();
  ASSERT_FALSE(recording.steps.empty());
  // First each copy, told without counts, then the packing, counted.
  for (std::size_t i = 0; i < logs.size(); ++i) {
    EXPECT_EQ(recording.steps[i].file, logs[i].first);
    EXPECT_EQ(recording.steps[i].total, 0u);
  }
  std::uint64_t before = 0;
  std::set<std::string> packed;
  for (std::size_t i = logs.size(); i < recording.steps.size(); ++i) {
    EXPECT_EQ(recording.steps[i].total, total);
    // May stay equal from one step to the next, but may not go back, not even when a new log
    // begins.
    EXPECT_GE(recording.steps[i].packed, before);
    before = recording.steps[i].packed;
    packed.insert(recording.steps[i].file);
  }
  // The last step must report the full total, or a progress display would stop short of its end.
  EXPECT_EQ(before, total);
  EXPECT_EQ(packed.size(), logs.size());
}

TEST_F(ExtractLogsTest, NameOutsideAsciiIsWrittenAsUtf8) {
  // The system's name is GBK ("日志.log"); the entry's is UTF-8.
  logs = {{"\xC8\xD5\xD6\xBE.log", "line\r\n"}};
  folder.Write(kLogs + logs[0].first, logs[0].second);
  EXPECT_TRUE(Extract());
  const PythonReading reading = ReadWithPython(archive);
  // The entry is checked by hand because the shared helper would expect the system's GBK name, not
  // the UTF-8 one.
  ASSERT_EQ(reading.entries.size(), 1u);
  EXPECT_EQ(reading.entries[0].name, "\xE6\x97\xA5\xE5\xBF\x97.log");
  EXPECT_EQ(reading.entries[0].content, "line\r\n");
  EXPECT_TRUE(UnzipTestsClean(archive));
}

TEST_F(ExtractLogsTest, NoLogFailsWithoutAnArchive) {
  folder.Write(kLogs + "notes.txt", "not a log");
  EXPECT_FALSE(Extract());
  EXPECT_FALSE(std::filesystem::exists(archive));
  // A missing log folder has to end like an empty one, with false and not with an exception from
  // the search.
  std::filesystem::remove_all(folder.File("apache-tomcat-6.0.16"));
  EXPECT_FALSE(Extract());
  EXPECT_FALSE(std::filesystem::exists(archive));
}

TEST_F(ExtractLogsTest, MissingBackupFolderPacksTheLogsThemselves) {
  WriteThreeLogs();
  // Each copy now fails, and a failed copy is no reason to give up: the logs are packed from where
  // they are.
  std::filesystem::remove_all(folder.File(kBackup));
  EXPECT_TRUE(Extract());
  ExpectArchiveHoldsTheLogs();
  EXPECT_FALSE(std::filesystem::exists(folder.File(kBackup)));
}

TEST_F(ExtractLogsTest, ArchiveThatCannotBeCreatedIsAFailure) {
  WriteThreeLogs();
  // The parent folder does not exist, and the extraction must neither create it nor throw.
  archive = folder.File("no such folder/out.ykr");
  EXPECT_FALSE(Extract());
  EXPECT_FALSE(std::filesystem::exists(archive));
}

TEST_F(ExtractLogsTest, EntryThatCannotBeWrittenFailsAndLeavesNoArchive) {
  WriteThreeLogs();
  FailingLogFiles unreadable;
  unreadable.failOpen = folder.Path() + "\\apache-tomcat-6.0.16\\logs\\catalina.2026-12-16.log";
  EXPECT_FALSE(Extract(unreadable));
  // Here no earlier archive exists, so the name itself must stay free; a half-written file under
  // it could be taken for a good one.
  EXPECT_FALSE(std::filesystem::exists(archive));

  FailingLogFiles fullDisk;
  // Less than the packed logs need, so writing fails partway and not at the first byte.
  fullDisk.archiveLimit = 100000;
  EXPECT_FALSE(Extract(fullDisk));
  EXPECT_FALSE(std::filesystem::exists(archive));
}

}  // namespace
