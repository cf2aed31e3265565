// Automatic save of a captured page of 16 MB of Chinese text: splitting the
// block and converting its URL and title, PreparePage (the lookups against a
// fake WinInet) and BuildEntryXml, which converts the content to UTF-8 piece
// by piece as it escapes it, beside the anchor, one plain iconv GB18030 to UTF-8
// conversion of the same bytes. Each reports its peak resident memory as a
// multiple of the page ("peak_per_page"): the copy of the page it works on
// and all it needs beside it. At the end, the two are run in turns, and each
// turn's ratio of wall times is printed with the peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "fake_internet.h"
#include "fake_registry.h"
#include "iconv_anchor.h"
#include "peak_memory.h"
#include "record_entry.h"
#include "record_submitter.h"
#include "temp_folder.h"

namespace {

constexpr std::size_t kPageBytes = 16 * 1024 * 1024;

// 16 MB of GB2312 characters (two bytes each) in lines of 60 characters.
std::string ChineseText() {
  std::string text;
  text.reserve(kPageBytes);
  unsigned lead = 0xB0, trail = 0xA1;
  while (text.size() + 2 <= kPageBytes) {
    if (text.size() % 122 == 120) {
      text += "\r\n";
      continue;
    }
    text += static_cast<char>(lead);
    text += static_cast<char>(trail);
    if (++trail == 0xFF) {
      trail = 0xA1;
      lead = lead == 0xD6 ? 0xB0 : lead + 1;
    }
  }
  return text;
}

const std::string& Page() {
  static const std::string page = ChineseText();
  return page;
}

void ReportPeak(benchmark::State& state, std::size_t peak) {
  state.counters["peak_per_page"] = static_cast<double>(peak) / static_cast<double>(Page().size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Page().size()));
}

void ConvertWithIconv(std::string& page) {
  ConvertOnceWithIconv(page, "UTF-8", "GB18030", page.size() * 3 / 2 + 16);
}

void IconvFloor(benchmark::State& state) {
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = StartPeakMeasurement();
    std::string page = Page();
    state.ResumeTiming();
    ConvertWithIconv(page);
    peak = std::max(peak, StatusBytes("VmHWM") - before);
  }
  ReportPeak(state, peak);
}
BENCHMARK(IconvFloor)->Unit(benchmark::kMillisecond);

// The submitter against a fake server that knows the default form.
class Submission {
 public:
  Submission() {
    folder.Write("webpage.config", "[vellumo]\r\npath1=127.0.0.1:8087\r\n");
    registry.SetString("SOFTWARE\\VellumoAppStore", "Path", folder.Path());
    internet.routes = {
        {"addRecordWebPage.jsp", {200, "<default><formId>f</formId><spaceId>s</spaceId></default>"}},
        {"/forms/f", {200, "<field name=\"c\" type=\"webpage\" titlefieldname=\"t\" urlfieldname=\"u\"></field>"}}};
  }

  static std::string Block() { return "0\r\nhttp://example.cn/\r\n\xB1\xEA\xCC\xE2\r\n" + Page(); }

  // What the worker does with a page before it posts it: true when done.
  bool Prepare(std::string block) {
    internet.calls.clear();
    const CapturedPage page = ConvertCapturedPage(std::move(block));
    PageSave save;
    if (!submitter.PreparePage("", save)) return false;
    std::string body = BuildEntryXml(save.formId, save.fields, page);
    benchmark::DoNotOptimize(body.data());
    return true;
  }

 private:
  TempFolder folder;
  FakeRegistry registry;
  ProductSettings settings{registry, ServiceManagerConstants()};
  FakeInternet internet;
  CRecordSubmitter submitter{internet, settings};
};

void PreparePageAndBuildBody(benchmark::State& state) {
  Submission submission;
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = StartPeakMeasurement();
    std::string block = Submission::Block();
    state.ResumeTiming();
    if (!submission.Prepare(std::move(block))) state.SkipWithError("lookup failed");
    peak = std::max(peak, StatusBytes("VmHWM") - before);
  }
  ReportPeak(state, peak);
}
BENCHMARK(PreparePageAndBuildBody)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// The anchor and the save in turns, five times: each turn's wall times, their
// ratio and the save's peak memory as a multiple of the page.
void PrintTurns() {
  Submission submission;
  std::printf("\n%-4s %12s %14s %8s %15s\n", "run", "iconv (ms)", "prepare (ms)", "ratio", "peak / page");
  double worst = 0, worstPeak = 0;
  for (int run = 1; run <= 5; ++run) {
    std::string page = Page();
    auto start = std::chrono::steady_clock::now();
    ConvertWithIconv(page);
    const double iconvSeconds = Seconds(std::chrono::steady_clock::now() - start);

    std::string block = Submission::Block();
    const std::size_t before = StartPeakMeasurement();
    start = std::chrono::steady_clock::now();
    submission.Prepare(std::move(block));
    const double prepareSeconds = Seconds(std::chrono::steady_clock::now() - start);
    // The block was made before the measurement began: it counts as well.
    const double peak = static_cast<double>(StatusBytes("VmHWM") - before + Page().size() + 64) /
                        static_cast<double>(Page().size());
    worst = std::max(worst, prepareSeconds / iconvSeconds);
    worstPeak = std::max(worstPeak, peak);
    std::printf("%-4d %12.1f %14.1f %8.2f %15.2f\n", run, iconvSeconds * 1e3, prepareSeconds * 1e3,
                prepareSeconds / iconvSeconds, peak);
  }
  std::printf("worst ratio to iconv: %.2f (goal: at most 1.50); worst peak: %.2f times the page (goal: under 3)\n",
              worst, worstPeak);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintTurns();
  return 0;
}
