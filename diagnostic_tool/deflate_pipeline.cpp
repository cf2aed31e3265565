// Workers that deflate blocks in any order; the caller takes them back in
// the order it pushed them.
#include "deflate_pipeline.h"

#include <zlib.h>

#include <algorithm>

namespace {

// Raw deflate (no zlib header), full window, zlib's default memory level.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 8;
// Room added whenever deflate fills the output.
constexpr std::size_t kOutputStep = 64 * 1024;

bool Run(z_stream& stream, DeflateBlock& block) {
  const int flush = block.last ? Z_FINISH : Z_SYNC_FLUSH;
  std::size_t used = 0;
  // The resize may move the buffer, so the loop works with the offset `used` and sets next_out
  // anew on each pass.
  block.output.resize(deflateBound(&stream, block.input.size()) + kOutputStep);
  stream.next_in = reinterpret_cast<Bytef*>(block.input.data());
  stream.avail_in = static_cast<uInt>(block.input.size());
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(block.output.data() + used);
    stream.avail_out = static_cast<uInt>(block.output.size() - used);
    const int result = deflate(&stream, flush);
    used = block.output.size() - stream.avail_out;
    if (result == Z_STREAM_ERROR) return false;
    // A last block is complete only at Z_STREAM_END. For others, spare room shows that the flush
    // is through; a full buffer may mean more is pending. With 70000 bytes filled, the buffer
    // grows to 135536 and deflate goes on at offset 70000.
    if (block.last ? result == Z_STREAM_END : stream.avail_out != 0) break;
    block.output.resize(block.output.size() + kOutputStep);
  }
  block.output.resize(used);
  return true;
}

}  // namespace

void DeflateOneBlock(z_stream_s& stream, DeflateBlock& block) {
  block.crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(block.input.data()),
            static_cast<uInt>(block.input.size())));
  // The order matters: the reset clears what the previous block left in the stream, and the
  // dictionary must be set before any input is deflated.
  block.deflated =
      deflateReset(&stream) == Z_OK &&
      (block.dictionary.empty() ||
       deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(block.dictionary.data()),
                            static_cast<uInt>(block.dictionary.size())) == Z_OK) &&
      Run(stream, block);
}

std::vector<char> NextDictionary(const std::vector<char>& tail, const std::vector<char>& input) {
  if (input.size() >= kDeflateWindow) return std::vector<char>(input.end() - kDeflateWindow, input.end());
  // With a full 32768-byte tail and 10000 bytes of input, the tail's last 22768 bytes are kept,
  // which makes 32768 again.
  const std::size_t fromTail = std::min(tail.size(), kDeflateWindow - input.size());
  std::vector<char> next(tail.end() - fromTail, tail.end());
  next.insert(next.end(), input.begin(), input.end());
  return next;
}

DeflatePipeline::DeflatePipeline(int level, unsigned threads, const ThreadStarter& start)
    : level(level) {
  // The destructor does not run when a constructor throws, so the catch has to join the workers
  // itself.
  try {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
      const auto work = [this] { Work(); };
      workers.push_back(start ? start(work) : std::thread(work));
    }
  } catch (...) {
    // A worker left joinable would end the program when its std::thread goes.
    StopWorkers();
    throw;
  }
}

DeflatePipeline::~DeflatePipeline() { StopWorkers(); }

void DeflatePipeline::StopWorkers() {
  {
    // Set under the mutex, so that a worker between testing its condition and going to sleep
    // cannot miss the wake-up. The lock must be gone before the joins, since workers need it to
    // leave their loop.
    std::lock_guard lock(mutex);
    stopping = true;
  }
  work.notify_all();
  for (std::thread& worker : workers)
    if (worker.joinable()) worker.join();
  workers.clear();
}

void DeflatePipeline::Push(std::unique_ptr<DeflateBlock> block) {
  {
    std::lock_guard lock(mutex);
    auto slot = std::make_shared<Slot>();
    slot->block = std::move(block);
    slots.push_back(std::move(slot));
  }
  work.notify_one();
}

std::size_t DeflatePipeline::InFlight() const {
  std::lock_guard lock(mutex);
  return slots.size();
}

std::unique_ptr<DeflateBlock> DeflatePipeline::PopOldest() {
  std::unique_lock lock(mutex);
  if (slots.empty()) return nullptr;
  std::shared_ptr<Slot> oldest = slots.front();
  // The wait releases the mutex, and pop_front relies on `oldest` still being in front: one thread
  // at a time may pop, while others may push. A failed block comes back too, with `deflated`
  // false.
  finished.wait(lock, [&] { return oldest->done; });
  slots.pop_front();
  return std::move(oldest->block);
}

std::shared_ptr<DeflatePipeline::Slot> DeflatePipeline::NextUntaken() const {
  // Taken slots stay in the queue until popped, so the scan passes over them.
  for (const auto& slot : slots)
    if (!slot->taken) return slot;
  return nullptr;
}

void DeflatePipeline::Work() {
  z_stream stream{};
  // A worker whose stream could not be set up still takes blocks and marks them done, undeflated;
  // otherwise PopOldest would wait forever.
  const bool ready =
      deflateInit2(&stream, level, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
  std::unique_lock lock(mutex);
  for (;;) {
    std::shared_ptr<Slot> slot;
    // The condition also fetches the slot. `stopping` is tested first, so waiting blocks are left
    // undone at shutdown.
    work.wait(lock, [&] { return stopping || (slot = NextUntaken()) != nullptr; });
    if (stopping) break;
    slot->taken = true;
    // Deflating runs unlocked so that workers overlap; `taken` keeps the others off this block.
    lock.unlock();
    slot->block->deflated = false;
    try {
      if (ready) DeflateOneBlock(stream, *slot->block);
    } catch (...) {
      // No memory for the output: the block fails, and with it the archive.
    }
    lock.lock();
    slot->done = true;
    finished.notify_all();
  }
  if (ready) deflateEnd(&stream);
}
