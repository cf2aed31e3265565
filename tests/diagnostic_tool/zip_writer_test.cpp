// Tests of the ZIP writer, its archives read back by Python's zipfile and
// "unzip -t": contents, CRCs, names, time stamps, failures, and ZIP64.
#include "zip_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "catalina_text.h"
#include "temp_folder.h"
#include "zip_readers.h"
#include "zip_sources.h"

namespace {

std::string Crc(const std::string& data) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08lx",
                crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  return hex;
}

std::string WriteFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
  return folder.Write(name, bytes);
}

std::uint16_t Read16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

TEST(ZipWriter, ArchiveReadsBackWithEveryThreadAndBlockSize) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"catalina.2026-12-16.log", CatalinaText(3 << 20, 7)},
      {"empty.log", ""},
      {"localhost.log", CatalinaText(70000, 3)},
      {"binary.log", std::string("\0\x01\xff\r\n", 5)},
  };
  struct Shape {
    unsigned threads;
    std::size_t blockSize;
  };
  // Block sizes outside 64 KiB to 64 MiB are taken as the nearest of the two.
  for (const Shape shape : {Shape{1, 1 << 20}, Shape{2, 65536}, Shape{4, 5000}, Shape{2, ~std::size_t{0}}}) {
    TempFolder folder;
    StringSink sink;
    ZipWriter writer(sink, {6, shape.threads, shape.blockSize});
    for (const auto& [name, bytes] : files) {
      BytesSource source(bytes);
      ASSERT_TRUE(writer.AddEntry(name, source));
    }
    ASSERT_TRUE(writer.Finish());
    const std::string archive = WriteFile(folder, "logs.ykr", sink.bytes);

    const PythonReading reading = ReadWithPython(archive);
    ASSERT_TRUE(reading.ran) << shape.threads << " " << shape.blockSize;
    EXPECT_EQ(reading.testzip, "ok");
    ASSERT_EQ(reading.entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      const ReadEntry& entry = reading.entries[i];
      EXPECT_EQ(entry.name, files[i].first);
      EXPECT_EQ(entry.size, files[i].second.size());
      EXPECT_EQ(entry.crc, Crc(files[i].second));
      EXPECT_EQ(entry.content, files[i].second) << entry.name;
      EXPECT_EQ(entry.method, 8);
      EXPECT_EQ(entry.stamp, "2026-12-16 11:40:12");
    }
    EXPECT_LT(reading.entries[0].compressedSize, files[0].second.size() / 4);
    EXPECT_TRUE(UnzipTestsClean(archive));
  }
}

TEST(ZipWriter, EntryStopsAtTheSizeSeenWhenItStartedOrWhereTheSourceEnds) {
  TempFolder folder;
  StringSink sink;
  ZipWriter writer(sink, {6, 2, 0});
  BytesSource growing("0123456789-appended later", 10);
  BytesSource shrunk(std::string(250, 'z'), 900);
  ASSERT_TRUE(writer.AddEntry("growing.log", growing));
  ASSERT_TRUE(writer.AddEntry("shrunk.log", shrunk));
  ASSERT_TRUE(writer.Finish());
  const PythonReading reading = ReadWithPython(WriteFile(folder, "a.zip", sink.bytes));
  ASSERT_EQ(reading.entries.size(), 2u);
  EXPECT_EQ(reading.testzip, "ok");
  EXPECT_EQ(reading.entries[0].content, "0123456789");
  EXPECT_EQ(reading.entries[1].content, std::string(250, 'z'));
}

TEST(ZipWriter, ReadOrWriteFailureFailsTheArchive) {
  {
    StringSink sink;
    ZipWriter writer(sink, {6, 2, 4096});
    FailingSource source(10000);
    EXPECT_FALSE(writer.AddEntry("broken.log", source));
    BytesSource next("fine");
    EXPECT_FALSE(writer.AddEntry("after.log", next));
    EXPECT_FALSE(writer.Finish());
  }
  {
    // A full disk part-way through an entry.
    StringSink sink(50000);
    ZipWriter writer(sink, {0, 2, 8192});
    BytesSource source(CatalinaText(200000));
    writer.AddEntry("big.log", source);
    EXPECT_FALSE(writer.Finish());
  }
  {
    // A full disk at the central directory.
    StringSink probe;
    ZipWriter measure(probe);
    BytesSource a("abc");
    measure.AddEntry("a.log", a);
    measure.Finish();
    StringSink sink(probe.bytes.size() - 1);
    ZipWriter writer(sink);
    BytesSource b("abc");
    EXPECT_TRUE(writer.AddEntry("a.log", b));
    EXPECT_FALSE(writer.Finish());
  }
}

std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  return Read16(bytes, at) | static_cast<std::uint32_t>(Read16(bytes, at + 2)) << 16;
}

// A source that may grow past 4 GiB gets ZIP64 sizes in its local header
// before its size is known; its central header must say the same. A name
// outside ASCII carries the UTF-8 flag in both headers.
TEST(ZipWriter, CentralHeaderRepeatsTheLocalHeadersZip64SizesAndUtf8Flag) {
  TempFolder folder;
  StringSink sink;
  ZipWriter writer(sink, {6, 2, 1 << 20});
  const std::string name = "\xE6\x97\xA5\xE5\xBF\x97.log";  // UTF-8
  BytesSource ended("ended early", std::uint64_t{5} << 30);
  ASSERT_TRUE(writer.AddEntry(name, ended));
  ASSERT_TRUE(writer.Finish());

  const std::string& bytes = sink.bytes;
  ASSERT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04"));
  EXPECT_EQ(Read16(bytes, 6), (1 << 3) | (1 << 11));
  EXPECT_EQ(Read32(bytes, 22), 0xFFFFFFFFu);
  const std::size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  EXPECT_EQ(Read16(bytes, central + 8), (1 << 3) | (1 << 11));
  EXPECT_EQ(Read32(bytes, central + 20), 0xFFFFFFFFu);  // compressed
  EXPECT_EQ(Read32(bytes, central + 24), 0xFFFFFFFFu);  // uncompressed
  const std::size_t extra = central + 46 + name.size();
  ASSERT_EQ(Read16(bytes, central + 30), 20);
  EXPECT_EQ(Read16(bytes, extra), 1);
  EXPECT_EQ(Read16(bytes, extra + 2), 16);
  EXPECT_EQ(Read32(bytes, extra + 4), 11u);  // uncompressed first
  EXPECT_EQ(Read32(bytes, extra + 8), 0u);

  const std::string archive = WriteFile(folder, "a.zip", bytes);
  const PythonReading reading = ReadWithPython(archive);
  ASSERT_EQ(reading.entries.size(), 1u);
  EXPECT_EQ(reading.testzip, "ok");
  EXPECT_EQ(reading.entries[0].name, name);
  EXPECT_EQ(reading.entries[0].content, "ended early");
  EXPECT_TRUE(UnzipTestsClean(archive));
}

TEST(ZipWriter, MoreThan65534EntriesUseTheZip64EndRecords) {
  TempFolder folder;
  StringSink sink;
  ZipWriter writer(sink, {6, 2, 1 << 20});
  const int count = 70000;
  for (int i = 0; i < count; ++i) {
    BytesSource source(i % 1000 == 0 ? "entry " + std::to_string(i) : "");
    ASSERT_TRUE(writer.AddEntry("f" + std::to_string(i) + ".log", source));
  }
  ASSERT_TRUE(writer.Finish());
  // The classic end record carries the marker; the ZIP64 end record the count.
  const std::string& bytes = sink.bytes;
  ASSERT_GT(bytes.size(), 98u);
  EXPECT_EQ(bytes.substr(bytes.size() - 22, 4), std::string("PK\x05\x06"));
  EXPECT_EQ(Read16(bytes, bytes.size() - 22 + 10), 0xFFFF);
  EXPECT_EQ(bytes.substr(bytes.size() - 42, 4), std::string("PK\x06\x07"));
  EXPECT_EQ(bytes.substr(bytes.size() - 98, 4), std::string("PK\x06\x06"));

  const std::string archive = WriteFile(folder, "many.zip", bytes);
  const PythonReading reading = ReadWithPython(archive, true);
  ASSERT_TRUE(reading.ran);
  ASSERT_EQ(reading.entries.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(reading.entries[69000].name, "f69000.log");
  EXPECT_EQ(reading.entries[69000].content, "entry 69000");
  EXPECT_TRUE(UnzipTestsClean(archive));
}

// An entry of more than 4 GiB and one beyond the 4 GiB offset, written as
// stored deflate blocks of generated zeros into a sparse file: it holds every
// byte of the archive and takes about a sixteenth of its size on disk (the
// blocks' headers). Both readers go through all of it.
TEST(ZipWriter, EntriesAndOffsetsPastFourGibibytesUseZip64) {
#if defined(__SANITIZE_ADDRESS__)
  // Minutes under the sanitizers; the smaller archives above run the same code there.
  GTEST_SKIP();
#endif
  TempFolder folder;
  const std::string archive = folder.File("huge.zip");
  const std::uint64_t big = (std::uint64_t{1} << 32) + 123457;
  {
    SparseFileSink sink(archive);
    ZipWriter writer(sink, {0, 2, 8 << 20});
    BytesSource before("before");
    ZeroSource zeros(big);
    BytesSource after("after the big one");
    ASSERT_TRUE(writer.AddEntry("before.log", before));
    ASSERT_TRUE(writer.AddEntry("zeros.log", zeros));
    ASSERT_TRUE(writer.AddEntry("after.log", after));
    ASSERT_TRUE(writer.Finish());
    ASSERT_GT(sink.Written(), big);
  }
  const PythonReading reading = ReadWithPython(archive, true);
  ASSERT_TRUE(reading.ran);
  ASSERT_EQ(reading.entries.size(), 3u);
  EXPECT_EQ(reading.entries[0].content, "before");
  EXPECT_EQ(reading.entries[1].size, big);
  EXPECT_GT(reading.entries[1].compressedSize, big);
  EXPECT_GT(reading.entries[2].offset, std::uint64_t{0xFFFFFFFF});
  EXPECT_EQ(reading.entries[2].content, "after the big one");
  EXPECT_TRUE(UnzipTestsClean(archive)) << "unzip -t checks every CRC, the big one too";
}

}  // namespace
