// The capture host's relay of a 16 MB Chinese page: from the framed request
// read off the input to the block written into the section (a stand-in in
// memory), beside the floor, one plain iconv UTF-8 to GB18030 conversion of
// the same text. Each reports its peak resident memory as a multiple of the
// page ("peak_per_page"). Goal: the relay at most three times iconv's time,
// its peak under four pages.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "capture_host.h"
#include "fake_registry.h"
#include "iconv_anchor.h"
#include "native_messaging_frames.h"
#include "peak_memory.h"

namespace {

constexpr std::size_t kPageBytes = 16 * 1024 * 1024;

// 16 MB of UTF-8: paragraphs of 60 common Chinese characters, each line
// ended by CR LF, as a page's HTML.
std::string ChinesePage() {
  std::string page;
  page.reserve(kPageBytes + 256);
  char32_t character = 0x4E00;
  while (page.size() < kPageBytes) {
    page += "<p>";
    for (int i = 0; i < 60; ++i) {
      page += static_cast<char>(0xE0 | (character >> 12));
      page += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
      page += static_cast<char>(0x80 | (character & 0x3F));
      character = character == 0x9FA5 ? 0x4E00 : character + 1;
    }
    page += "</p>\r\n";
  }
  page.resize(kPageBytes - kPageBytes % 3);
  return page;
}

const std::string& Page() {
  static const std::string page = ChinesePage();
  return page;
}

// The page as the extension sends it: an autosave request, framed.
std::string FramedRequest() {
  std::string content;
  content.reserve(Page().size() + Page().size() / 8);
  for (const char c : Page()) {
    if (c == '\r') content += "\\r";
    else if (c == '\n') content += "\\n";
    else content += c;
  }
  const std::string json = Utf8(u8R"({"message":"autosave","sender":12,"mode":"1","url":"http://example.cn/page",)"
                                u8R"("title":"标题","content":")") +
                           content + "\"}";
  return Frame(json);
}

// The browser's pipe: hands out the prepared bytes as ReadFile would.
class MemoryInput : public ByteInput {
 public:
  explicit MemoryInput(const std::string& bytes) : bytes(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes.size() - at);
    std::memcpy(buffer, bytes.data() + at, count);
    at += count;
    return count;
  }

 private:
  const std::string& bytes;
  std::size_t at = 0;
};

class DiscardOutput : public ByteOutput {
 public:
  bool Write(const char*, std::size_t) override { return true; }
};

// The section in memory: made of the block's size plus its NUL and written
// as the system's section is, kept until the send is done.
class MemorySection : public ChannelSenderPort {
 public:
  std::size_t written = 0;
  bool FindServiceManagerWindow(const std::string&) override { return true; }
  SectionResult CreateSection(const std::string&, std::string_view block, std::uint32_t&) override {
    section.reset(new char[block.size() + 1]);
    std::memcpy(section.get(), block.data(), block.size());
    section[block.size()] = '\0';
    written = block.size();
    return SectionResult::Created;
  }
  SendResult SendToWindow(unsigned, std::int32_t, long long& result, std::uint32_t&) override {
    result = 1;
    return SendResult::Answered;
  }
  void CloseSection() override { section.reset(); }

 private:
  std::unique_ptr<char[]> section;
};

void ReportPeak(benchmark::State& state, std::size_t peak) {
  state.counters["peak_per_page"] = static_cast<double>(peak) / static_cast<double>(Page().size());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Page().size()));
}

void IconvFloor(benchmark::State& state) {
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string page = Page();
    const std::size_t before = StartPeakMeasurement();
    state.ResumeTiming();
    ConvertOnceWithIconv(page, "GB18030", "UTF-8", page.size() + 16);
    peak = std::max(peak, StatusBytes("VmHWM") - before);
  }
  ReportPeak(state, peak);
}
BENCHMARK(IconvFloor)->Unit(benchmark::kMillisecond);

void HostRelay(benchmark::State& state) {
  FakeRegistry registry;
  const ProductSettings settings(registry, ServiceManagerConstants());
  MemorySection section;
  CaptureHost host(settings, section, "1.0.0.0");
  const std::string frame = FramedRequest();
  std::size_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MemoryInput input(frame);
    DiscardOutput output;
    const std::size_t before = StartPeakMeasurement();
    state.ResumeTiming();
    host.Serve(input, output);
    peak = std::max(peak, StatusBytes("VmHWM") - before);
  }
  if (section.written < Page().size() * 2 / 3) state.SkipWithError("the block was not written");
  ReportPeak(state, peak);
}
BENCHMARK(HostRelay)->Unit(benchmark::kMillisecond);

}  // namespace
