// Fuzz target of the ZIP writer: for any entries, deflate level, thread count
// and block size, the archive reads back with zlib to the entries' bytes, by
// its central directory, with matching CRCs and sizes.
#include <fuzzer/FuzzedDataProvider.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "zip_writer.h"

namespace {

// Write accepts everything, so a failure reported by the writer cannot come from its sink.
class StringSink : public ZipSink {
 public:
  bool Write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return true;
  }
  std::string bytes;
};

// Holds a reference, not a copy: the text must outlive the source and stay unchanged while it is
// read.
class StringSource : public ZipSource {
 public:
  explicit StringSource(const std::string& text) : text(text) {}
  std::uint64_t Size() const override { return text.size(); }
  DosDateTime Modified() const override { return {}; }
  std::int64_t Read(char* buffer, std::size_t size) override {
    // `at` never passes the text's end, so the subtraction cannot wrap; once all is read the count
    // is 0, which marks the end.
    const std::size_t count = std::min(size, text.size() - at);
    std::memcpy(buffer, text.data() + at, count);
    at += count;
    return static_cast<std::int64_t>(count);
  }

 private:
  const std::string& text;
  std::size_t at = 0;
};

// Reads a little-endian number from its highest byte down: the bytes 50 4B 01 02 give 0x02014b50.
// The cast keeps bytes from 0x80 up from being sign-extended into the higher bits.
std::uint32_t Le(const std::string& bytes, std::size_t at, int width) {
  FUZZ_CHECK(at + width <= bytes.size());
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::string Inflate(const std::string& deflated) {
  z_stream stream{};
  // Negative window bits select raw deflate, the form ZIP entries hold, without zlib's header and
  // checksum.
  FUZZ_CHECK(inflateInit2(&stream, -MAX_WBITS) == Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  std::string out;
  char buffer[16384];
  int result;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    // A stream cut short fails here: inflate then reports an error instead of reaching its end, so
    // the loop cannot run on.
    FUZZ_CHECK(result == Z_OK || result == Z_STREAM_END);
    out.append(buffer, sizeof buffer - stream.avail_out);
  } while (result != Z_STREAM_END);
  // Input left over would mean that the packed size in the directory is larger than the stream.
  FUZZ_CHECK(stream.avail_in == 0);
  inflateEnd(&stream);
  return out;
}

// The entries by the central directory (archives this small need no ZIP64).
std::vector<std::pair<std::string, std::string>> ReadBack(const std::string& zip) {
  FUZZ_CHECK(zip.size() >= 22);
  // 22 bytes is the end record without an archive comment, so the record must be the very last
  // thing in the archive.
  const std::size_t end = zip.size() - 22;
  FUZZ_CHECK(Le(zip, end, 4) == 0x06054b50);
  const std::uint32_t count = Le(zip, end + 10, 2);
  std::size_t at = Le(zip, end + 16, 4);
  std::vector<std::pair<std::string, std::string>> entries;
  for (std::uint32_t i = 0; i < count; ++i) {
    FUZZ_CHECK(Le(zip, at, 4) == 0x02014b50);
    // Method 8 is deflate, expected for every entry, also at level 0 and for empty content.
    FUZZ_CHECK(Le(zip, at + 10, 2) == 8);
    const std::uint32_t crc = Le(zip, at + 16, 4);
    const std::uint32_t packed = Le(zip, at + 20, 4);
    const std::uint32_t size = Le(zip, at + 24, 4);
    const std::uint32_t nameLength = Le(zip, at + 28, 2);
    const std::uint32_t extra = Le(zip, at + 30, 2);
    const std::uint32_t comment = Le(zip, at + 32, 2);
    const std::uint32_t local = Le(zip, at + 42, 4);
    FUZZ_CHECK(at + 46 + nameLength <= zip.size());
    const std::string name = zip.substr(at + 46, nameLength);
    // Steps over the 46 fixed bytes and the three variable parts: a 5-byte name with no extra
    // field or comment moves on by 51.
    at += 46 + nameLength + extra + comment;

    FUZZ_CHECK(Le(zip, local, 4) == 0x04034b50);
    FUZZ_CHECK(zip.compare(local + 30, nameLength, name) == 0);
    // The local header's own name and extra lengths are used, since its extra field may differ in
    // length from the one in the directory.
    const std::size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
    FUZZ_CHECK(data + packed <= zip.size());
    const std::string content = Inflate(zip.substr(data, packed));
    FUZZ_CHECK(content.size() == size);
    FUZZ_CHECK(crc32(0, reinterpret_cast<const Bytef*>(content.data()),
                     static_cast<uInt>(content.size())) == crc);
    entries.emplace_back(name, content);
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  ZipOptions options;
  options.level = provider.ConsumeIntegralInRange(0, 9);
  options.threads = provider.ConsumeIntegralInRange(1u, 3u);
  // Contents run up to 20000 bytes, so even the largest block size, 5000, is exceeded by many
  // inputs.
  options.blockSize = provider.ConsumeIntegralInRange<std::size_t>(1, 5000);
  std::vector<std::pair<std::string, std::string>> entries(provider.ConsumeIntegralInRange(0, 4));
  for (auto& [name, content] : entries) {
    // The prefix keeps the name from being empty. Names may still repeat, which is no trouble, as
    // entries are compared by position.
    name = "log" + provider.ConsumeRandomLengthString(12);
    content = provider.ConsumeRandomLengthString(20000);
  }

  StringSink sink;
  ZipWriter writer(sink, options);
  for (auto& [name, content] : entries) {
    StringSource source(content);
    FUZZ_CHECK(writer.AddEntry(name, source));
  }
  // Has to come before ReadBack, which starts from the end record.
  FUZZ_CHECK(writer.Finish());
  FUZZ_CHECK(ReadBack(sink.bytes) == entries);
  return 0;
}
