// Tests of the log extraction on real folders: the archive read back by
// independent readers, the backup copies, and the failures the user is told.
#include "extract_logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "catalina_text.h"
#include "fake_registry.h"
#include "temp_folder.h"
#include "zip_readers.h"

namespace {

const std::string kLogs = "apache-tomcat-6.0.16/logs/";
const std::string kBackup = "apache-tomcat-6.0.16/logsbak/";

// The real file system, with one operation made to fail.
class FailingLogFiles : public LogFiles {
 public:
  std::string failOpen;          // this path cannot be opened, also not for copying
  std::string failCopy;          // this path cannot be copied
  std::size_t archiveLimit = ~std::size_t{0};  // the archive's disk is full after this many bytes

  std::vector<std::string> FindFiles(const std::string& pattern) override {
    return system->FindFiles(pattern);
  }
  bool CopyReplacing(const std::string& source, const std::string& target) override {
    return source != failOpen && source != failCopy && system->CopyReplacing(source, target);
  }
  std::unique_ptr<ZipSource> OpenForReading(const std::string& path) override {
    return path == failOpen ? nullptr : system->OpenForReading(path);
  }
  std::unique_ptr<ArchiveFile> CreateArchive(const std::string& path) override {
    auto file = system->CreateArchive(path);
    if (!file) return nullptr;
    return std::make_unique<LimitedArchive>(std::move(file), archiveLimit);
  }
  void Remove(const std::string& path) override { system->Remove(path); }

 private:
  class LimitedArchive : public ArchiveFile {
   public:
    LimitedArchive(std::unique_ptr<ArchiveFile> file, std::size_t limit)
        : file(std::move(file)), limit(limit) {}
    bool Write(const char* data, std::size_t size) override {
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
    std::filesystem::create_directories(folder.File(kBackup));
  }

  void WriteThreeLogs() {
    logs = {{"catalina.2026-12-15.log", CatalinaText(300000, 1)},
            {"catalina.2026-12-16.log", CatalinaText(2500000, 2)},
            {"localhost.2026-12-16.log", "信息: one line\r\n"}};
    for (const auto& [name, bytes] : logs) folder.Write(kLogs + name, bytes);
  }

  bool Extract(LogFiles& files) {
    return ExtractLogs(settings, files, archive, report, {6, 2, 1 << 18});
  }
  bool Extract() { return Extract(*system); }

  void ExpectArchiveHoldsTheLogs() {
    const PythonReading reading = ReadWithPython(archive);
    ASSERT_TRUE(reading.ran);
    EXPECT_EQ(reading.testzip, "ok");
    ASSERT_EQ(reading.entries.size(), logs.size() + (report ? 1 : 0));
    for (std::size_t i = 0; i < logs.size(); ++i) {
      const std::size_t entry = i + (report ? 1 : 0);
      EXPECT_EQ(reading.entries[entry].name, logs[i].first);
      EXPECT_EQ(reading.entries[entry].content, logs[i].second) << logs[i].first;
    }
    EXPECT_TRUE(UnzipTestsClean(archive));
  }

  TempFolder folder;
  FakeRegistry registry;
  ProductSettings settings{registry, ToolConstants()};
  std::unique_ptr<LogFiles> system = SystemLogFiles();
  std::string archive = folder.File("out.ykr");
  std::vector<std::pair<std::string, std::string>> logs;
  ReportBuilder report;
};

TEST_F(ExtractLogsTest, ThreeLogsAreCopiedAndPackedUnderTheirOwnNames) {
  WriteThreeLogs();
  folder.Write(kLogs + "notes.txt", "not a log");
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
  noCopyOfOne.failCopy = folder.Path() + "\\apache-tomcat-6.0.16\\logs\\catalina.2026-12-16.log";
  std::vector<PackedLog> told;
  report = [&](const std::vector<PackedLog>& packed) {
    told = packed;
    // Every copy is made before the report is asked for.
    for (const auto& [name, bytes] : logs)
      if (name != "catalina.2026-12-16.log") EXPECT_EQ(folder.Read(kBackup + name), bytes);
    return std::string("\xEF\xBB\xBF诊断报告\r\n");
  };

  EXPECT_TRUE(Extract(noCopyOfOne));
  ExpectArchiveHoldsTheLogs();
  const PythonReading reading = ReadWithPython(archive);
  ASSERT_FALSE(reading.entries.empty());
  EXPECT_EQ(reading.entries[0].name, "diagnostic-report.txt");
  EXPECT_EQ(reading.entries[0].content, "\xEF\xBB\xBF诊断报告\r\n");
  ASSERT_EQ(told.size(), logs.size());
  for (std::size_t i = 0; i < logs.size(); ++i) {
    EXPECT_EQ(told[i].name, logs[i].first);
    EXPECT_EQ(told[i].size, logs[i].second.size());
    EXPECT_EQ(told[i].fromBackup, logs[i].first != "catalina.2026-12-16.log") << logs[i].first;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File(kBackup + "catalina.2026-12-16.log")));
}

TEST_F(ExtractLogsTest, ReportThatThrowsFailsAndLeavesNoArchive) {
  WriteThreeLogs();
  report = [](const std::vector<PackedLog>&) -> std::string { throw std::runtime_error("no report"); };
  EXPECT_FALSE(Extract());
  EXPECT_FALSE(std::filesystem::exists(archive));
}

TEST_F(ExtractLogsTest, NoLogFailsWithoutAnArchive) {
  folder.Write(kLogs + "notes.txt", "not a log");
  EXPECT_FALSE(Extract());
  EXPECT_FALSE(std::filesystem::exists(archive));
  std::filesystem::remove_all(folder.File("apache-tomcat-6.0.16"));
  EXPECT_FALSE(Extract());
  EXPECT_FALSE(std::filesystem::exists(archive));
}

TEST_F(ExtractLogsTest, MissingBackupFolderPacksTheLogsThemselves) {
  WriteThreeLogs();
  std::filesystem::remove_all(folder.File(kBackup));
  EXPECT_TRUE(Extract());
  ExpectArchiveHoldsTheLogs();
  EXPECT_FALSE(std::filesystem::exists(folder.File(kBackup)));
}

TEST_F(ExtractLogsTest, ArchiveThatCannotBeCreatedIsAFailure) {
  WriteThreeLogs();
  archive = folder.File("no such folder/out.ykr");
  EXPECT_FALSE(Extract());
  EXPECT_FALSE(std::filesystem::exists(archive));
}

TEST_F(ExtractLogsTest, EntryThatCannotBeWrittenFailsAndLeavesNoArchive) {
  WriteThreeLogs();
  FailingLogFiles unreadable;
  unreadable.failOpen = folder.Path() + "\\apache-tomcat-6.0.16\\logs\\catalina.2026-12-16.log";
  EXPECT_FALSE(Extract(unreadable));
  EXPECT_FALSE(std::filesystem::exists(archive));

  FailingLogFiles fullDisk;
  fullDisk.archiveLimit = 100000;
  EXPECT_FALSE(Extract(fullDisk));
  EXPECT_FALSE(std::filesystem::exists(archive));
}

}  // namespace
