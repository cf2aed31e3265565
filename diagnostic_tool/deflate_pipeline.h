// Parallel deflate of a sequence of blocks. Each block is deflated on its own
// (raw deflate, primed with the 32 KiB that precede it in its entry) and ends
// on a byte boundary, so that the blocks of one entry, joined in order, form
// one deflate stream: a block that is not the last ends with a sync flush
// (an empty stored block), the last one with the final block.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Deflate keeps matches up to 32 KiB back: a block is primed with that much.
inline constexpr std::size_t kDeflateWindow = 32 * 1024;

struct DeflateBlock {
  std::vector<char> dictionary;  // up to kDeflateWindow bytes before `input` in its entry
  std::vector<char> input;
  bool last = false;  // the entry's last block: ends the deflate stream

  // Filled by the pipeline.
  std::vector<char> output;
  std::uint32_t crc = 0;  // CRC-32 of `input` alone
  bool deflated = false;  // false after a zlib failure
};

// Starts a thread that runs `work`, as std::thread's constructor does (and
// throws, as it does, when no thread can be started).
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

class DeflatePipeline {
 public:
  // `threads` workers (at least one) deflate at `level` (0 to 9), started by
  // `start` (empty: std::thread). When one cannot be started, those already
  // running are stopped and the starter's exception is passed on.
  DeflatePipeline(int level, unsigned threads, const ThreadStarter& start = {});
  // Stops the workers; blocks not yet taken are dropped.
  ~DeflatePipeline();
  DeflatePipeline(const DeflatePipeline&) = delete;
  DeflatePipeline& operator=(const DeflatePipeline&) = delete;

  void Push(std::unique_ptr<DeflateBlock> block);
  // Blocks pushed and not yet popped.
  std::size_t InFlight() const;
  // Waits for the oldest block pushed and returns it; null when none is in flight.
  std::unique_ptr<DeflateBlock> PopOldest();

 private:
  struct Slot {
    std::unique_ptr<DeflateBlock> block;
    bool taken = false;
    bool done = false;
  };

  void Work();
  void StopWorkers();
  // The oldest block no worker has taken; call with the mutex held.
  std::shared_ptr<Slot> NextUntaken() const;

  const int level;
  mutable std::mutex mutex;
  std::condition_variable work;      // a block waits for a worker, or stopping
  std::condition_variable finished;  // a block was deflated
  std::deque<std::shared_ptr<Slot>> slots;
  bool stopping = false;
  std::vector<std::thread> workers;
};

// Deflates one block as the pipeline does; exposed for the workers and tests.
// `stream` is a raw-deflate z_stream of the caller, reset here.
struct z_stream_s;
void DeflateOneBlock(z_stream_s& stream, DeflateBlock& block);

// The last kDeflateWindow bytes of `tail` followed by `input`.
std::vector<char> NextDictionary(const std::vector<char>& tail, const std::vector<char>& input);
