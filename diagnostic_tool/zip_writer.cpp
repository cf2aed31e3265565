// The ZIP writer: the caller's thread reads the sources and writes the
// archive; the pipeline's workers deflate.
#include "zip_writer.h"

#include <algorithm>
#include <thread>

#include <zlib.h>

namespace {

// Deflates sources block by block in parallel and writes them in order as one ZIP stream. AddEntry
// cuts a source into blocks, Queue gives each to the pipeline and notes its place in pending, and
// WriteOldest takes them back oldest first and emits them. Output lags behind: a true AddEntry may
// leave blocks unwritten, which Finish drains before it adds the central directory. Once failed is
// set it stays set, and nothing more is written.
constexpr std::size_t kMaxNameLength = 0xFFFF;

unsigned ThreadCount(unsigned wanted) {
  if (wanted > 0) return wanted;
  return std::max(std::thread::hardware_concurrency(), 1u);
}

ZipOptions Sanitised(ZipOptions options) {
  options.blockSize = std::clamp(options.blockSize, kMinBlockSize, kMaxBlockSize);
  return options;
}

bool OutsideAscii(const std::string& name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

ZipWriter::ZipWriter(ZipSink& sink, ZipOptions options)
    : sink(sink),
      options(Sanitised(options)),
      // Two blocks per worker keep every worker busy while the oldest is written.
      maxInFlight(2 * ThreadCount(options.threads)),
      pipeline(options.level, ThreadCount(options.threads), options.startThread) {}

bool ZipWriter::AddEntry(const std::string& name, ZipSource& source) {
  if (failed || finished) return false;
  // The headers keep the name length in 16 bits: 65537 would be stored as 1 and readers would lose
  // their place.
  if (name.size() > kMaxNameLength) {
    failed = true;
    return false;
  }

  ZipEntryRecord entry;
  entry.name = name;
  entry.utf8Name = OutsideAscii(name);
  entry.modified = source.Modified();
  const std::uint64_t size = source.Size();
  entry.zip64Sizes = NeedsZip64Sizes(size);
  entries.push_back(std::move(entry));
  // An index, as later entries may reallocate the vector while blocks of this one are pending.
  const std::size_t index = entries.size() - 1;

  std::uint64_t remaining = size;
  std::vector<char> dictionary;
  // A source of 2.5 block sizes gives two full blocks and a half one; an empty source still gives
  // a single empty last block, which brings out its header and descriptor.
  for (bool first = true;; first = false) {
    auto block = std::make_unique<DeflateBlock>();
    const std::uint64_t want = std::min<std::uint64_t>(remaining, options.blockSize);
    if (!ReadBlock(source, want, block->input)) {
      failed = true;
      return false;
    }
    remaining -= block->input.size();
    // A source that ends early ends the entry with what it gave.
    block->last = remaining == 0 || block->input.size() < want;
    block->dictionary = dictionary;
    if (!block->last) dictionary = NextDictionary(dictionary, block->input);
    // Kept aside because the block is moved into Queue before the loop tests it.
    const bool last = block->last;
    Queue(std::move(block), {index, first, last});
    if (failed) return false;
    if (last) return true;
  }
}

bool ZipWriter::ReadBlock(ZipSource& source, std::uint64_t want, std::vector<char>& input) {
  input.resize(static_cast<std::size_t>(want));
  std::size_t filled = 0;
  while (filled < input.size()) {
    const std::int64_t read = source.Read(input.data() + filled, input.size() - filled);
    if (read < 0) return false;
    if (read == 0) break;
    filled += static_cast<std::size_t>(std::min<std::int64_t>(read, input.size() - filled));
  }
  input.resize(filled);
  return true;
}

void ZipWriter::Queue(std::unique_ptr<DeflateBlock> block, PendingBlock info) {
  // Both queues grow in the same order, since WriteOldest pairs a block with its info by position
  // alone.
  pipeline.Push(std::move(block));
  pending.push_back(info);
  while (!failed && pipeline.InFlight() >= maxInFlight) WriteOldest();
}

void ZipWriter::WriteOldest() {
  std::unique_ptr<DeflateBlock> block = pipeline.PopOldest();
  const PendingBlock info = pending.front();
  pending.pop_front();
  if (failed) return;
  if (!block->deflated) {
    failed = true;
    return;
  }
  ZipEntryRecord& entry = entries[info.entry];
  if (info.first) {
    // Only now is the offset known: when AddEntry began, blocks of earlier entries could still be
    // waiting.
    entry.headerOffset = offset;
    EmitText(LocalHeader(entry));
  }
  Emit(block->output.data(), block->output.size());
  // Joins the CRC so far with the block's own, using the block's uncompressed length; the initial
  // 0 is the CRC of no data.
  entry.crc = static_cast<std::uint32_t>(
      crc32_combine(entry.crc, block->crc, static_cast<z_off_t>(block->input.size())));
  entry.compressedSize += block->output.size();
  entry.uncompressedSize += block->input.size();
  if (!info.last) return;
  // Sizes chosen 4-byte in the local header must still fit.
  if (!entry.zip64Sizes && (entry.compressedSize >= kZip32Limit ||
                            entry.uncompressedSize >= kZip32Limit)) {
    failed = true;
    return;
  }
  EmitText(DataDescriptor(entry));
}

void ZipWriter::Emit(const char* data, std::size_t size) {
  if (failed || size == 0) return;
  if (!sink.Write(data, size)) failed = true;
  offset += size;
}

bool ZipWriter::Finish() {
  if (finished) return !failed;
  finished = true;
  while (!pending.empty()) WriteOldest();
  if (failed) return false;
  // Taken after the drain and before the central headers: at 1000, with 120 bytes of headers,
  // EndRecords gets offset 1000 and size 120.
  const std::uint64_t directoryOffset = offset;
  for (const ZipEntryRecord& entry : entries) EmitText(CentralHeader(entry));
  EmitText(EndRecords(entries.size(), directoryOffset, offset - directoryOffset));
  return !failed;
}
