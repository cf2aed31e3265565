// The log archive beside Debian's "zip -6 -j": generated Catalina-like logs
// in three shapes (ten files of 20 MB, one file of 200 MB, and 2 GB as twenty
// daily logs of 100 MB), each packed once by our ZIP writer and once by zip,
// each run in a child process of its own so that its wall time and peak
// memory (maximum resident set) are its own. A third run per shape is the
// whole extraction, backup copies included. The goal for the extraction of
// the 2 GB: at most 0.6 of zip's wall time, peak memory under 64 MB.
//
//   log_archive_bench [folder]   (default: a folder under /tmp, kept for reruns;
//                                 the 2 GB shape needs about 5 GB free there)
//
// Wall times depend on what else the machine runs: run it on an idle machine.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "extract_logs.h"
#include "fake_registry.h"
#include "log_files.h"
#include "zip_writer.h"

namespace {

namespace fs = std::filesystem;

// Deterministic text as a Chinese Tomcat 6 writes it: stamped two-line
// records (the second line GBK), requests with varying paths, ids and times,
// and now and then an exception with its stack trace.
class CatalinaLog {
 public:
  explicit CatalinaLog(unsigned seed) : state(seed) {}

  std::string Next() {
    const unsigned n = Random();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "2026-12-%02u %02u:%02u:%02u", 1 + day % 28, (second / 3600) % 24,
                  (second / 60) % 60, second % 60);
    second += n % 3;
    if (second >= 86400) {
      second = 0;
      ++day;
    }
    char line[1024];
    switch (n % 16) {
      case 0:
        std::snprintf(line, sizeof line,
                      "%s org.apache.catalina.core.StandardWrapperValve invoke\r\n"
                      "\xd1\xcf\xd6\xd8: Servlet.service() for servlet jsp threw exception\r\n"
                      "java.lang.NullPointerException\r\n"
                      "\tat org.apache.jsp.html.form.record_jsp._jspService(record_jsp.java:%u)\r\n"
                      "\tat org.apache.jasper.runtime.HttpJspBase.service(HttpJspBase.java:70)\r\n"
                      "\tat javax.servlet.http.HttpServlet.service(HttpServlet.java:717)\r\n"
                      "\tat org.apache.catalina.core.ApplicationFilterChain.internalDoFilter(ApplicationFilterChain.java:290)\r\n"
                      "\tat org.apache.catalina.core.StandardWrapperValve.invoke(StandardWrapperValve.java:233)\r\n",
                      stamp, 100 + Random() % 900);
        break;
      case 1:
      case 2:
        std::snprintf(line, sizeof line,
                      "%s com.vellumo.service.RecordService save\r\n"
                      "\xd0\xc5\xcf\xa2: record %08x saved in form %u of space %u (%u fields, %u ms)\r\n",
                      stamp, Random(), Random() % 500, Random() % 40, Random() % 60, Random() % 2000);
        break;
      default:
        std::snprintf(line, sizeof line,
                      "%s org.apache.catalina.core.StandardWrapperValve invoke GET "
                      "/vellumo/html/%s.jsp?id=%u&t=%u %u\r\n",
                      stamp, kPages[Random() % 6], Random() % 100000, Random(), n % 7 == 0 ? 302 : 200);
    }
    return line;
  }

 private:
  static constexpr const char* kPages[] = {"form/addRecordNormal", "form/list", "testcon",
                                           "admin/index", "form/addRecordWebPage", "report/view"};
  unsigned Random() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  unsigned state;
  unsigned second = 8 * 3600;
  unsigned day = 15;
};

void WriteLog(const fs::path& path, std::uint64_t size, unsigned seed) {
  if (fs::exists(path) && fs::file_size(path) == size) return;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  CatalinaLog log(seed);
  std::string text;
  for (std::uint64_t written = 0; written < size;) {
    text = log.Next();
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(text.size(), size - written));
    std::fwrite(text.data(), 1, n, file);
    written += n;
  }
  std::fclose(file);
}

struct Run {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time of all its threads
  double peakMegabytes = 0;
  bool ok = false;
};

// Runs `work` in a child process; its exit code 0 is success.
template <typename Work>
Run InChild(Work work) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) _exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMegabytes = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

bool PackWithOurWriter(const std::vector<fs::path>& files, const fs::path& archive) {
  std::unique_ptr<LogFiles> system = SystemLogFiles();
  fs::remove(archive);
  std::unique_ptr<ArchiveFile> out = system->CreateArchive(archive.string());
  if (!out) return false;
  ZipWriter writer(*out);
  for (const fs::path& file : files) {
    std::unique_ptr<ZipSource> source = system->OpenForReading(file.string());
    if (!source || !writer.AddEntry(file.filename().string(), *source)) return false;
  }
  return writer.Finish() && out->Close();
}

bool PackWithZip(const std::vector<fs::path>& files, const fs::path& archive) {
  fs::remove(archive);
  std::vector<std::string> arguments = {"zip", "-6", "-j", "-q", archive.string()};
  for (const fs::path& file : files) arguments.push_back(file.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execvp("zip", argv.data());
  return false;
}

void Report(const char* shape, const char* who, const Run& run, std::uintmax_t size,
            const Run& zip, std::uintmax_t zipSize) {
  std::printf("%-12s %-26s %6.2f s %5.2fx  %6.2f s %5.2fx  %10ju B %6.4fx  %5.1f MB %s\n", shape,
              who, run.seconds, run.seconds / zip.seconds, run.cpuSeconds,
              run.cpuSeconds / zip.cpuSeconds, size, static_cast<double>(size) / zipSize,
              run.peakMegabytes, run.ok ? "" : "FAILED");
}

void Measure(const char* shape, const fs::path& folder, const std::vector<fs::path>& files) {
  const fs::path ours = folder / "ours.ykr";
  const fs::path theirs = folder / "zip.zip";
  const Run zip = InChild([&] { return PackWithZip(files, theirs); });
  const Run writer = InChild([&] { return PackWithOurWriter(files, ours); });
  const std::uintmax_t zipSize = fs::file_size(theirs);
  Report(shape, "zip -6 -j", zip, zipSize, zip, zipSize);
  Report(shape, "ZipWriter", writer, fs::file_size(ours), zip, zipSize);

  // The tool's own path: backup copies into logsbak, then the archive.
  const fs::path install = folder / "install";
  const fs::path logs = install / "apache-tomcat-6.0.16" / "logs";
  fs::create_directories(logs);
  fs::create_directories(install / "apache-tomcat-6.0.16" / "logsbak");
  for (const fs::path& file : files)
    if (!fs::exists(logs / file.filename())) fs::create_hard_link(file, logs / file.filename());
  const fs::path extracted = folder / "extracted.ykr";
  const Run extraction = InChild([&] {
    FakeRegistry registry;
    registry.SetString("SOFTWARE\\Vellumo", "Path", install.string());
    ProductSettings settings(registry, ToolConstants());
    return ExtractLogs(settings, *SystemLogFiles(), extracted.string());
  });
  Report(shape, "ExtractLogs (with copies)", extraction, fs::file_size(extracted), zip, zipSize);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "vellumo-log-bench";
  const fs::path ten = root / "ten";
  const fs::path one = root / "one";
  fs::create_directories(ten);
  fs::create_directories(one);
  std::vector<fs::path> tenFiles, oneFile;
  for (unsigned i = 0; i < 10; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "catalina.2026-12-%02u.log", i + 1);
    tenFiles.push_back(ten / name);
    WriteLog(tenFiles.back(), 20'000'000, i + 1);
  }
  oneFile.push_back(one / "catalina.out.log");
  WriteLog(oneFile.back(), 200'000'000, 99);
  const fs::path large = root / "2gb";
  fs::create_directories(large);
  std::vector<fs::path> largeFiles;
  for (unsigned i = 0; i < 20; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "catalina.2026-11-%02u.log", i + 1);
    largeFiles.push_back(large / name);
    WriteLog(largeFiles.back(), 100'000'000, 100 + i);
  }

  std::printf("%u processors\n", std::thread::hardware_concurrency());
  std::printf("%-12s %-26s %8s %6s  %8s %6s  %12s %7s  %8s\n", "shape", "packer", "wall", "/zip",
              "cpu", "/zip", "size", "/zip", "peak RSS");
  Measure("10 x 20 MB", ten, tenFiles);
  Measure("1 x 200 MB", one, oneFile);
  Measure("20 x 100 MB", large, largeFiles);
  return 0;
}
