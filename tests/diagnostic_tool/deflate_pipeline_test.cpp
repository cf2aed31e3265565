// Tests of the parallel deflate: blocks deflated apart join into one stream.
#include "deflate_pipeline.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "catalina_text.h"

namespace {

// Cuts text into blocks, deflates them on several threads and proves with zlib's own inflate that
// the joined outputs are one raw stream. The producer gives each block the dictionary left by the
// blocks before it, marks the last one and pushes them in order; popping returns them in that same
// order. The block checksums are combined along the way and compared with the checksum of the
// whole text.
std::string InflateRaw(const std::string& deflated, std::size_t expectedSize) {
  // One byte more than expected, so that a stream holding too much yields a longer, different text
  // instead of filling the buffer exactly.
  std::string out(expectedSize + 1, '\0');
  z_stream stream{};
  // Negative window bits select raw deflate, without the zlib header and checksum, as zip entries
  // store it.
  inflateInit2(&stream, -15);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  // Leftover input counts as failure: if a block in the middle were closed as final, inflate would
  // end there with bytes still unread.
  const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
  inflateEnd(&stream);
  return whole ? out : "<not one complete stream>";
}

// The yardstick for size: the same text as one final block without a dictionary.
std::string DeflateWhole(const std::string& data, int level) {
  DeflateBlock block;
  block.input.assign(data.begin(), data.end());
  block.last = true;
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  DeflateOneBlock(stream, block);
  deflateEnd(&stream);
  return std::string(block.output.begin(), block.output.end());
}

TEST(DeflatePipeline, BlocksJoinIntoOneStreamNearlyAsSmallAsOneDeflate) {
  const std::string data = CatalinaText(3 << 20);
  // The first two sizes are shorter than deflate's 32 KB window, so a dictionary has to be
  // gathered from several blocks; the third is longer than the window.
  for (const std::size_t blockSize : {std::size_t{1000}, std::size_t{20000}, std::size_t{256 << 10}}) {
    DeflatePipeline pipeline(6, 3);
    std::vector<char> dictionary;
    std::size_t pushed = 0;
    for (std::size_t at = 0; at < data.size(); at += blockSize) {
      auto block = std::make_unique<DeflateBlock>();
      block->input.assign(data.begin() + at, data.begin() + std::min(at + blockSize, data.size()));
      // The comparison must include equality: 3145728 bytes make exactly 12 blocks of 262144, and
      // the twelfth ends right at the size.
      block->last = at + blockSize >= data.size();
      // The block takes the dictionary before it is advanced; the other way round it would be
      // primed with its own input.
      block->dictionary = dictionary;
      dictionary = NextDictionary(dictionary, block->input);
      pipeline.Push(std::move(block));
      ++pushed;
    }
    // Blocks count until they are popped, so the number does not depend on how far the threads
    // have got.
    EXPECT_EQ(pipeline.InFlight(), pushed);
    std::string joined;
    uLong crc = crc32(0, nullptr, 0);
    while (auto block = pipeline.PopOldest()) {
      ASSERT_TRUE(block->deflated);
      joined.append(block->output.begin(), block->output.end());
      // Combining needs the length of the second part in bytes before compression, hence input and
      // not output.
      crc = crc32_combine(crc, block->crc, static_cast<z_off_t>(block->input.size()));
    }
    EXPECT_EQ(InflateRaw(joined, data.size()), data) << blockSize;
    EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    // The dictionary carries the matches over: little is lost to the cuts.
    if (blockSize >= (256 << 10)) {
      EXPECT_LT(joined.size(), DeflateWhole(data, 6).size() * 1.01) << blockSize;
    }
  }
}

TEST(DeflatePipeline, DictionaryIsTheLastWindowOfWhatCameBefore) {
  const std::vector<char> tail(kDeflateWindow, 'a');
  EXPECT_EQ(NextDictionary({}, {'x', 'y'}), (std::vector<char>{'x', 'y'}));
  std::vector<char> expected(kDeflateWindow - 2, 'a');
  expected.push_back('x');
  expected.push_back('y');
  // The window stays at its size: two new bytes push out the two oldest.
  EXPECT_EQ(NextDictionary(tail, {'x', 'y'}), expected);
  const std::vector<char> big(kDeflateWindow + 5, 'b');
  EXPECT_EQ(NextDictionary(tail, big), std::vector<char>(kDeflateWindow, 'b'));
}

TEST(DeflatePipeline, EmptyPipelinePopsNothing) {
  DeflatePipeline pipeline(6, 2);
  // Returns at once with null, which is also what ends the loop that drains a pipeline.
  EXPECT_EQ(pipeline.PopOldest(), nullptr);
}

}  // namespace
