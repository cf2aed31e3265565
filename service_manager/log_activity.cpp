// Catalina log scan for the memory watchdog.
#include "log_activity.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "file_system.h"

#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#include <emmintrin.h>
// Every processor that runs Windows 8 or later has SSE2, so the shipped
// 32-bit build takes this way too, not only the 64-bit ones.
#define LOG_SCAN_SSE2 1
#define LOG_SCAN_TARGET __attribute__((target("sse2")))
#else
#define LOG_SCAN_SSE2 0
#define LOG_SCAN_TARGET
#endif

namespace {

constexpr std::size_t kDateLength = 10;   // "2013-04-09"
constexpr std::size_t kStampLength = 19;  // "2013-04-09 14:59:59"
constexpr std::size_t kHourColumn = 12;   // ':' here: the hour has one digit
// Bytes read at once: a few large reads, into a buffer that stays in the
// processor's cache while its lines are looked at.
constexpr std::size_t kBlockBytes = 256 * 1024;

std::tm LocalTime(std::time_t time) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  return local;
}

std::string Format(const std::tm& time, const char* format) {
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, format, &time);
  return std::string(text, length);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Eight bytes as a number that orders as the bytes do as text: one load and,
// on a little-endian processor, one byte swap.
std::uint64_t TextOrderWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) {
#if defined(__GNUC__)
    word = __builtin_bswap64(word);
#else
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) swapped = swapped << 8 | (word & 0xff);
    word = swapped;
#endif
  }
  return word;
}

// Whether `line`, of at least ten bytes, begins with `date` of ten:
// two loads and two comparisons where a call to memcmp would cost more than
// the rest of the line's work.
bool BeginsWithDate(const char* line, std::string_view date) {
  std::uint64_t lineHead, dateHead;
  std::uint16_t lineTail, dateTail;
  std::memcpy(&lineHead, line, sizeof lineHead);
  std::memcpy(&dateHead, date.data(), sizeof dateHead);
  std::memcpy(&lineTail, line + sizeof lineHead, sizeof lineTail);
  std::memcpy(&dateTail, date.data() + sizeof dateHead, sizeof dateTail);
  return lineHead == dateHead && lineTail == dateTail;
}

// Whether the 19 bytes of `stamp` come after those of `than` as text: three
// comparisons of eight bytes (the last one overlapping the second).
bool IsLater(const char* stamp, const char* than) {
  for (const std::size_t at : {std::size_t{0}, std::size_t{8}, kStampLength - 8}) {
    const std::uint64_t a = TextOrderWord(stamp + at), b = TextOrderWord(than + at);
    if (a != b) return a > b;
  }
  return false;
}

// The latest stamp of today's lines so far, kept in place: no line costs an
// allocation.
class LatestStamp {
 public:
  // Takes the line's stamp when the line begins with `today`. `length` runs
  // to and with the line's '\n', or to the end of the file.
  void TakeIfToday(const char* line, std::size_t length, std::string_view today) {
    // Most lines that are not today's differ in their first byte.
    if (length < today.size() || line[0] != today[0]) return;
    const bool isToday = today.size() == kDateLength ? BeginsWithDate(line, today)
                                                     : std::memcmp(line, today.data(), today.size()) == 0;
    if (!isToday) return;
    if (length > kStampLength && line[kHourColumn] != ':' && latestSize == kStampLength) {
      // The usual stamp, "2013-04-09 14:59:59", against another like it.
      if (IsLater(line, latest)) std::memcpy(latest, line, kStampLength);
      return;
    }
    char stamp[kStampLength + 1];
    std::size_t size = std::min(length, kStampLength);
    if (size > kHourColumn && line[kHourColumn] == ':') {
      // "2013-04-09 9:05:33 " becomes "2013-04-09 09:05:33 ": the zero goes
      // in front of the hour and the 19th byte stays.
      std::memcpy(stamp, line, kHourColumn - 1);
      stamp[kHourColumn - 1] = '0';
      std::memcpy(stamp + kHourColumn, line + kHourColumn - 1, size - (kHourColumn - 1));
      ++size;
    } else {
      std::memcpy(stamp, line, size);
    }
    if (std::string_view(stamp, size) > Text()) {
      std::memcpy(latest, stamp, size);
      latestSize = size;
    }
  }

  std::string_view Text() const { return std::string_view(latest, latestSize); }

 private:
  char latest[kStampLength + 1] = {};
  std::size_t latestSize = 0;
};

// Whether a line whose bytes run to and with its '\n' fits the limit, a
// CR LF being read as one '\n'.
bool LineFits(const char* line, std::size_t length) {
  const bool crLf = length >= 2 && line[length - 2] == '\r';
  return length - (crLf ? 1 : 0) <= kLogLineLimit;
}

// Calls onNewline with the index of each '\n' of bytes[0, size) in turn,
// until it answers false. Sixteen bytes are compared at once where the
// processor can, so a log of short lines costs no call per line.
template <typename OnNewline>
LOG_SCAN_TARGET void ForEachNewline(const char* bytes, std::size_t size, OnNewline&& onNewline) {
  std::size_t at = 0;
#if LOG_SCAN_SSE2
  const __m128i newline = _mm_set1_epi8('\n');
  for (; at + 32 <= size; at += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 16));
    auto found = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, newline))) |
                 static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, newline))) << 16;
    for (; found != 0; found &= found - 1)
      if (!onNewline(at + static_cast<std::size_t>(std::countr_zero(found)))) return;
  }
#endif
  while (const void* found = std::memchr(bytes + at, '\n', size - at)) {
    at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
    if (!onNewline(at++)) return;
  }
}

}  // namespace

LogTimes LogTimesAt(std::time_t now) {
  return {Format(LocalTime(now), "%Y-%m-%d"), Format(LocalTime(now - kIdleThresholdSeconds), "%Y-%m-%d %H:%M:%S")};
}

std::string CatalinaLogPath(const std::string& installFolder, const std::string& today) {
  return installFolder + "\\apache-tomcat-7.0.32\\logs\\catalina." + today + ".log";
}

bool HasRecentLogActivity(const std::string& path, const LocalClock& clock) {
  if (!FileStatusExists(path)) return false;
  std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
  if (!file) return false;
  std::setvbuf(file.get(), nullptr, _IONBF, 0);  // whole blocks are read: no second copy

  // The start of a line begun in the block before (at most kLogLineLimit
  // bytes: a longer one ends the reading), then the block read.
  std::vector<char> buffer(kLogLineLimit + kBlockBytes);
  char* const bytes = buffer.data();
  std::size_t carried = 0;
  LatestStamp latest;
  for (;;) {
    // Today's date is asked anew for every block: its lines are read after it.
    const std::string today = LogTimesAt(clock()).today;
    // A read error ends the reading as the end of the file does.
    const std::size_t read = std::fread(bytes + carried, 1, kBlockBytes, file.get());
    if (read == 0) {
      latest.TakeIfToday(bytes, carried, today);  // a last line without '\n'
      break;
    }
    const std::size_t size = carried + read;
    std::size_t start = 0;
    bool tooLong = false;
    ForEachNewline(bytes, size, [&](std::size_t newline) {
      const std::size_t length = newline + 1 - start;
      latest.TakeIfToday(bytes + start, length, today);
      // A line within the limit fits whatever its end: no byte is looked at.
      tooLong = length > kLogLineLimit && !LineFits(bytes + start, length);
      start = newline + 1;
      return !tooLong;
    });
    if (tooLong) break;
    carried = size - start;
    if (carried > kLogLineLimit) {
      // Too long whatever ends it: its start counts, and the reading ends.
      latest.TakeIfToday(bytes + start, carried, today);
      break;
    }
    std::memmove(bytes, bytes + start, carried);
  }
  if (latest.Text().empty()) return false;
  return LogTimesAt(clock()).threshold < latest.Text();
}
