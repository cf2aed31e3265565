// The memory watchdog's log scan on a generated 1 GiB Catalina log of today,
// beside LC_ALL=C grep -c '^<today>' on the same file: an active server (its
// last lines are recent: the scan stops near the end) and an idle one (no
// recent line: the whole file is read). A plain program: wall times, and the
// peak memory of the process, which the scan must not grow with the file.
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

// Deterministic Tomcat 7 text: two-line records (stamp and class, then a
// level and message), requests, and now and then an exception with a stack
// trace of continuation lines, some of them longer than 2048 characters.
// The stamps run through the day from 00:00:00 to 23:59:58.
class CatalinaLog {
 public:
  explicit CatalinaLog(std::string today) : today(std::move(today)) {}

  void Append(std::string& out, std::uint64_t written) {
    state = state * 1103515245u + 12345u;
    const unsigned n = state >> 8;
    const unsigned second = static_cast<unsigned>(std::min(written, kLogBytes - 1) * 86399 / kLogBytes);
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
        if (n % 5 == 0) out += "Caused by: java.sql.SQLException: " + std::string(3000 + n % 2000, 'q') + "\r\n";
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

double TimeScan(const std::string& path, const LogTimes& times, bool expected, int runs) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    const bool active = HasRecentLogActivity(path, times);
    best = std::min(best, Seconds(Clock::now() - start));
    if (active != expected) {
      std::fprintf(stderr, "log_activity_bench: wrong answer %d\n", active);
      std::exit(1);
    }
  }
  return best;
}

double TimeGrep(const std::string& path, const std::string& today, int runs) {
  double best = 1e9;
  // Not into /dev/null: GNU grep then stops at the first match.
  const std::string command = "LC_ALL=C grep -c '^" + today + "' '" + path + "' >'" + path + ".count'";
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    best = std::min(best, Seconds(Clock::now() - start));
  }
  return best;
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
  // Active: the last records (about 23:59) are later than the threshold.
  const LogTimes active{now.today, now.today + " 23:50:00"};
  // Idle: nothing is later than the last second of the day.
  const LogTimes idle{now.today, now.today + " 23:59:59"};

  TimeScan(path, idle, false, 1);  // the file into the page cache, as grep will find it
  const double activeSeconds = TimeScan(path, active, true, 200);
  const double idleSeconds = TimeScan(path, idle, false, 3);
  const double grepSeconds = TimeGrep(path, now.today, 3);
  std::printf("active server (stops at the first recent line, best of 200): %.3f ms\n", activeSeconds * 1e3);
  std::printf("idle server (whole file, best of 3):                       %.3f s\n", idleSeconds);
  std::printf("LC_ALL=C grep -c '^%s' (best of 3):                  %.3f s\n", now.today.c_str(), grepSeconds);
  std::printf("peak memory: %ld KiB before the scans, %ld KiB after\n", peakBeforeScans, PeakKilobytes());

  std::error_code ignored;
  fs::remove(path, ignored);
  fs::remove(path + ".count", ignored);
  if (argc <= 1) fs::remove(folder, ignored);
  return 0;
}
