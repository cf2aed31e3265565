// The memory watchdog's log scan on a generated 1 GiB Catalina log of today,
// beside LC_ALL=C grep -c '^<today>' on the same file, taken in turns so that
// both find the file in the page cache: an idle server (no recent line) and
// an active one (its last lines are recent); both read the whole file, since
// a recent line counts only when no line too long comes before it. A plain
// program: wall times, their ratio to grep's for each run, and the peak
// memory of the process, which the scan must not grow with the file.
//
//   log_activity_bench [folder]   (default: a fresh folder under /tmp; the
//                                  log is deleted at the end)
//
// Wall times depend on what else the machine runs: run it on a quiet machine,
// from a Release build (scripts/bench does both builds and the run).
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "log_activity.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kLogBytes = 1ull << 30;
constexpr std::uint64_t kLastSecond = 23 * 3600;

// Deterministic Tomcat 7 text: two-line records (stamp and class, then a
// level and message), requests, and now and then an exception with a stack
// trace of continuation lines, some of them up to 2047 characters long (a
// longer line would end the reading there).
// The stamps run through the day from 00:00:00 to 23:00:00.
class CatalinaLog {
 public:
  explicit CatalinaLog(std::string today) : today(std::move(today)) {}

  void Append(std::string& out, std::uint64_t written) {
    state = state * 1103515245u + 12345u;
    const unsigned n = state >> 8;
    const unsigned second = static_cast<unsigned>(std::min(written, kLogBytes - 1) * kLastSecond / kLogBytes);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%s %02u:%02u:%02u ", today.c_str(), second / 3600, second / 60 % 60,
                  second % 60);
    out += stamp;
    switch (n % 12) {
      case 0:
        out += "org.apache.catalina.core.StandardWrapperValve invoke\r\n"
               "严重: Servlet.service() for servlet [jsp] in context with path [/vellumo] threw exception\r\n"
               "java.lang.IllegalStateException: form " + std::to_string(n) + " not found\r\n";
        for (int frame = 0; frame < 18; ++frame)
          out += "\tat org.apache.catalina.core.ApplicationFilterChain.internalDoFilter(ApplicationFilterChain.java:" +
                 std::to_string(200 + frame) + ")\r\n";
        if (n % 5 == 0) out += "Caused by: java.sql.SQLException: " + std::string(1000 + n % 1000, 'q') + "\r\n";
        break;
      case 1:
        out += "org.apache.coyote.AbstractProtocol start\r\n信息: Starting ProtocolHandler [\"http-bio-8080\"]\r\n";
        break;
      default:
        out += "com.vellumo.web.RecordServlet doPost\r\n信息: record " + std::to_string(n) +
               " saved in form standin-form-1 by session " + std::to_string(n * 7u) + "\r\n";
        break;
    }
  }

 private:
  std::string today;
  unsigned state = 20261216;
};

bool WriteLog(const std::string& path, const std::string& today) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  CatalinaLog log(today);
  std::string chunk;
  std::uint64_t written = 0;
  while (written < kLogBytes) {
    chunk.clear();
    while (chunk.size() < (1u << 20)) log.Append(chunk, written + chunk.size());
    if (std::fwrite(chunk.data(), 1, chunk.size(), file) != chunk.size()) break;
    written += chunk.size();
  }
  return std::fclose(file) == 0 && written >= kLogBytes;
}

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double TimeScan(const std::string& path, std::time_t now, bool expected) {
  const auto start = Clock::now();
  const bool active = HasRecentLogActivity(path, [now] { return now; });
  const double seconds = Seconds(Clock::now() - start);
  if (active != expected) {
    std::fprintf(stderr, "log_activity_bench: wrong answer %d\n", active);
    std::exit(1);
  }
  return seconds;
}

double TimeGrep(const std::string& path, const std::string& today) {
  // Not into /dev/null: GNU grep then stops at the first match.
  const std::string command = "LC_ALL=C grep -c '^" + today + "' '" + path + "' >'" + path + ".count'";
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "log_activity_bench: grep failed\n");
    std::exit(1);
  }
  return Seconds(Clock::now() - start);
}

// The local time of today's second `second`.
std::time_t TodayAt(int second) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = second / 3600;
  local.tm_min = second / 60 % 60;
  local.tm_sec = second % 60;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1])
                                   : fs::temp_directory_path() / ("vellumo-log-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const LogTimes now = LogTimesAt(std::time(nullptr));
  const std::string path = (folder / ("catalina." + now.today + ".log")).string();

  std::printf("generating %s (1 GiB)...\n", path.c_str());
  if (!WriteLog(path, now.today)) {
    std::fprintf(stderr, "log_activity_bench: cannot write %s\n", path.c_str());
    return 1;
  }
  const long peakBeforeScans = PeakKilobytes();
  // Active at 23:20:00: the last records (22:50 to 23:00) are later than the
  // threshold. Idle at 23:59:59: nothing is later than 23:29:59.
  const std::time_t active = TodayAt(23 * 3600 + 20 * 60);
  const std::time_t idle = TodayAt(24 * 3600 - 1);
  TimeScan(path, idle, false);  // the file into the page cache, as grep will find it
  constexpr int kRuns = 5;
  std::printf("%-4s %12s %12s %12s %14s %14s\n", "run", "grep -c (s)", "idle (s)", "active (s)", "idle / grep",
              "active / grep");
  double worstIdle = 0, worstActive = 0;
  for (int run = 1; run <= kRuns; ++run) {
    const double grepSeconds = TimeGrep(path, now.today);
    const double idleSeconds = TimeScan(path, idle, false);
    const double activeSeconds = TimeScan(path, active, true);
    worstIdle = std::max(worstIdle, idleSeconds / grepSeconds);
    worstActive = std::max(worstActive, activeSeconds / grepSeconds);
    std::printf("%-4d %12.3f %12.3f %12.3f %14.2f %14.2f\n", run, grepSeconds, idleSeconds, activeSeconds,
                idleSeconds / grepSeconds, activeSeconds / grepSeconds);
  }
  const long peak = PeakKilobytes();
  std::printf("worst ratio to grep: idle %.2f, active %.2f (goal: at most 0.50)\n", worstIdle, worstActive);
  std::printf("peak memory: %.1f MiB (%ld KiB before the scans; goal: under 8 MiB)\n", peak / 1024.0,
              peakBeforeScans);

  std::error_code ignored;
  fs::remove(path, ignored);
  fs::remove(path + ".count", ignored);
  if (argc <= 1) fs::remove(folder, ignored);
  return 0;
}
