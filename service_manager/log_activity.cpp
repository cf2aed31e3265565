// Catalina log scan for the memory watchdog.
#include "log_activity.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "file_system.h"

namespace {

constexpr std::size_t kStampLength = 19;  // "2013-04-09 14:59:59"
constexpr std::size_t kHourColumn = 12;   // ':' here: the hour has one digit
// The first block is small so that an active server's log costs little; an
// idle one is read in large blocks.
constexpr std::size_t kFirstBlock = 16 * 1024;
constexpr std::size_t kLargestBlock = 1024 * 1024;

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

// The first bytes of the line that starts at `start`, up to and including
// its line end, or up to the end of the bytes at hand; only its stamp is
// needed.
std::string_view LineAt(const char* start, const char* end) {
  const std::size_t available = std::min<std::size_t>(static_cast<std::size_t>(end - start), kStampLength);
  const void* lineEnd = std::memchr(start, '\n', available);
  const std::size_t length =
      lineEnd ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start) + 1 : available;
  return std::string_view(start, length);
}

}  // namespace

LogTimes LogTimesAt(std::time_t now) {
  return {Format(LocalTime(now), "%Y-%m-%d"), Format(LocalTime(now - kIdleThresholdSeconds), "%Y-%m-%d %H:%M:%S")};
}

std::string CatalinaLogPath(const std::string& installFolder, const std::string& today) {
  return installFolder + "\\apache-tomcat-7.0.32\\logs\\catalina." + today + ".log";
}

bool LineIsRecent(std::string_view line, const LogTimes& times) {
  if (line.size() < times.today.size() || line.compare(0, times.today.size(), times.today) != 0) return false;
  // A one-digit hour gets its leading zero in front; the 19th byte stays.
  std::string stamp(line.substr(0, kStampLength));
  if (stamp.size() > kHourColumn && stamp[kHourColumn] == ':') stamp.insert(kHourColumn - 1, 1, '0');
  return stamp > times.threshold;
}

bool HasRecentLogActivity(const std::string& path, const LogTimes& times) {
  if (!FileStatusExists(path)) return false;
  std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
  if (!file) return false;
  std::setvbuf(file.get(), nullptr, _IONBF, 0);  // whole blocks are read: no second copy
  std::uint64_t position = 0;
  if (!FileSize(file.get(), position)) return false;

  // The block being read, followed by the first bytes of the block after it,
  // so that a line starting near a block's end is seen whole.
  std::vector<char> bytes;
  bytes.reserve(kLargestBlock + kStampLength);
  std::vector<char> following;
  std::size_t blockSize = kFirstBlock;
  while (position > 0) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, position));
    position -= length;
    blockSize = std::min(blockSize * 2, kLargestBlock);
    bytes.resize(length);
    if (!SeekFile(file.get(), position) || std::fread(bytes.data(), 1, length, file.get()) != length) return false;
    bytes.insert(bytes.end(), following.begin(), following.end());

    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* const blockEnd = begin + length;
    if (position == 0 && LineIsRecent(LineAt(begin, end), times)) return true;
    for (const char* newline = begin; (newline = static_cast<const char*>(
                                           std::memchr(newline, '\n', static_cast<std::size_t>(blockEnd - newline))));) {
      ++newline;
      if (newline < end && LineIsRecent(LineAt(newline, end), times)) return true;
    }
    following.assign(begin, begin + std::min(bytes.size(), kStampLength));
  }
  return false;
}
