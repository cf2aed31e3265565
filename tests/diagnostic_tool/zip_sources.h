// Sources and sinks for the ZIP writer's tests: bytes in memory, generated
// zeros, a failing source and sink, and a sink that writes a sparse file.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "zip_writer.h"

class BytesSource : public ZipSource {
 public:
  explicit BytesSource(std::string bytes, std::uint64_t declared = ~0ull)
      : bytes(std::move(bytes)), declared(declared == ~0ull ? this->bytes.size() : declared) {}
  std::uint64_t Size() const override { return declared; }
  DosDateTime Modified() const override { return ToDosDateTime(2026, 12, 16, 11, 40, 12); }
  std::int64_t Read(char* buffer, std::size_t size) override {
    // Small, uneven reads, as a pipe or a network file gives them.
    const std::size_t count = std::min({size, bytes.size() - at, std::size_t{4000}});
    std::memcpy(buffer, bytes.data() + at, count);
    at += count;
    return static_cast<std::int64_t>(count);
  }

 private:
  std::string bytes;
  std::uint64_t declared;
  std::size_t at = 0;
};

// `size` zero bytes, made up as they are read.
class ZeroSource : public ZipSource {
 public:
  explicit ZeroSource(std::uint64_t size) : size(size) {}
  std::uint64_t Size() const override { return size; }
  DosDateTime Modified() const override { return {}; }
  std::int64_t Read(char* buffer, std::size_t count) override {
    const std::uint64_t n = std::min<std::uint64_t>(count, size - at);
    std::memset(buffer, 0, static_cast<std::size_t>(n));
    at += n;
    return static_cast<std::int64_t>(n);
  }

 private:
  std::uint64_t size;
  std::uint64_t at = 0;
};

// Gives `good` bytes, then a read error.
class FailingSource : public ZipSource {
 public:
  explicit FailingSource(std::size_t good) : good(good) {}
  std::uint64_t Size() const override { return good + 100000; }
  DosDateTime Modified() const override { return {}; }
  std::int64_t Read(char* buffer, std::size_t size) override {
    if (at >= good) return -1;
    const std::size_t n = std::min(size, good - at);
    std::memset(buffer, 'x', n);
    at += n;
    return static_cast<std::int64_t>(n);
  }

 private:
  std::size_t good;
  std::size_t at = 0;
};

class StringSink : public ZipSink {
 public:
  // Refuses every write once `limit` bytes are written.
  explicit StringSink(std::size_t limit = ~std::size_t{0}) : limit(limit) {}
  bool Write(const char* data, std::size_t size) override {
    if (bytes.size() + size > limit) return false;
    bytes.append(data, size);
    return true;
  }
  std::string bytes;

 private:
  std::size_t limit;
};

// Writes only the 4 KiB pieces that hold something other than zeros; the rest
// of the file stays a hole, so that an archive of several GiB of zeros takes
// little disk and still reads back whole.
class SparseFileSink : public ZipSink {
 public:
  explicit SparseFileSink(const std::string& path)
      : file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}
  ~SparseFileSink() {
    if (file >= 0) ::close(file);
  }
  bool Write(const char* data, std::size_t size) override {
    constexpr std::size_t kPiece = 4096;
    for (std::size_t at = 0; at < size;) {
      // Pieces aligned to the file's blocks, so that holes are whole blocks.
      const std::size_t n = std::min(size - at, kPiece - (written + at) % kPiece);
      if (!AllZero(data + at, n) &&
          ::pwrite(file, data + at, n, static_cast<off_t>(written + at)) != static_cast<ssize_t>(n))
        return false;
      at += n;
    }
    written += size;
    return ::ftruncate(file, static_cast<off_t>(written)) == 0;
  }
  std::uint64_t Written() const { return written; }

 private:
  static bool AllZero(const char* data, std::size_t size) {
    static const char zeros[4096] = {};
    return std::memcmp(data, zeros, size) == 0;
  }
  int file;
  std::uint64_t written = 0;
};
