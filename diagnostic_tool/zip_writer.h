// A streaming ZIP writer: entries deflated on several threads, the archive
// written in order through a sink that never seeks (sizes and CRC follow each
// entry's data in a data descriptor). Memory stays bounded by the blocks in
// flight, whatever the size of the entries; ZIP64 records appear where sizes,
// offsets or the entry count pass the classic limits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "deflate_pipeline.h"
#include "zip_records.h"

// Where the archive's bytes go.
class ZipSink {
 public:
  virtual ~ZipSink() = default;
  // Writes all `size` bytes; false when they could not all be written.
  virtual bool Write(const char* data, std::size_t size) = 0;
};

// The content of one entry.
class ZipSource {
 public:
  virtual ~ZipSource() = default;
  // The most bytes the entry will hold: reading stops there even when the
  // source grows meanwhile (a log still being written).
  virtual std::uint64_t Size() const = 0;
  virtual DosDateTime Modified() const = 0;
  // Up to `size` next bytes into `buffer`: the count read, 0 at the end, -1
  // on a read error.
  virtual std::int64_t Read(char* buffer, std::size_t size) = 0;
};

struct ZipOptions {
  int level = 6;              // deflate level, 0 (stored blocks) to 9
  unsigned threads = 0;       // deflating threads; 0: one per processor
  // Input bytes deflated as one piece, taken between kMinBlockSize and
  // kMaxBlockSize: smaller blocks cost compression, larger ones memory.
  std::size_t blockSize = 1 << 20;
  ThreadStarter startThread = {};  // empty: std::thread
};

inline constexpr std::size_t kMinBlockSize = 64 * 1024;
inline constexpr std::size_t kMaxBlockSize = 64 * 1024 * 1024;

class ZipWriter {
 public:
  // Throws what the thread starter throws (std::system_error for std::thread)
  // when a deflating thread cannot be started; none is then left running.
  ZipWriter(ZipSink& sink, ZipOptions options = {});
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Reads `source` to its end (or its Size()) and queues it as entry `name`
  // (UTF-8; one outside ASCII is flagged as such), deflated (method 8). False after any read, deflate or write failure, here
  // or before: the archive is then unusable and Finish fails too.
  bool AddEntry(const std::string& name, ZipSource& source);
  // Writes what is still in flight, the central directory and the end
  // records. False when anything failed.
  bool Finish();

 private:
  struct PendingBlock {
    std::size_t entry;  // index into `entries`
    bool first;
    bool last;
  };

  bool ReadBlock(ZipSource& source, std::uint64_t want, std::vector<char>& input);
  void Queue(std::unique_ptr<DeflateBlock> block, PendingBlock pending);
  void WriteOldest();
  // Writes to the sink unless something failed before.
  void Emit(const char* data, std::size_t size);
  void EmitText(const std::string& bytes) { Emit(bytes.data(), bytes.size()); }

  ZipSink& sink;
  const ZipOptions options;
  const std::size_t maxInFlight;
  DeflatePipeline pipeline;
  std::deque<PendingBlock> pending;  // in the pipeline's order
  std::vector<ZipEntryRecord> entries;
  std::uint64_t offset = 0;  // bytes written so far
  bool failed = false;
  bool finished = false;
};
