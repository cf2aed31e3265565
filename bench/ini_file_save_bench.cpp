// Save of a 20 KB system.config, the size of a web application's settings
// file with its proxy keys, into a folder on the system's temporary disk.
#include <benchmark/benchmark.h>

#include <string>

#include "ini_file.h"
#include "temp_folder.h"

namespace {

// About 20 KB once saved: 400 entries of some 50 bytes in section "vellumo".
std::string SystemConfigOf20Kb() {
  std::string text = "[vellumo]\r\n";
  for (int i = 0; text.size() < 20 * 1024; ++i)
    text += "setting" + std::to_string(i) + "=" + std::string(36, 'v') + "\r\n";
  return text + "\r\n";
}

void SaveOf20KbSystemConfig(benchmark::State& state) {
  TempFolder folder;
  CIniFile store(folder.Write("system.config", SystemConfigOf20Kb()));
  if (!store.Load()) state.SkipWithError("fixture did not load");
  for (auto _ : state) {
    if (!store.Save()) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(folder.Read("system.config").size()));
}
BENCHMARK(SaveOf20KbSystemConfig)->Unit(benchmark::kMicrosecond);

}  // namespace
