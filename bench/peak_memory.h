// Peak resident memory of the benchmark's own process, from /proc/self.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <string>

// Resident memory from /proc/self/status ("VmRSS", "VmHWM"), in bytes.
inline std::size_t StatusBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(name + ":", 0) == 0) return std::stoul(line.substr(name.size() + 1)) * 1024;
  return 0;
}

// Starts a measurement: the peak is reset to what is resident now, which is
// returned. Large blocks are mapped and unmapped one by one, so that what a
// step frees leaves the resident figure at once.
inline std::size_t StartPeakMeasurement() {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusBytes("VmRSS");
}
