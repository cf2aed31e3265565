// Fuzz target of the installed-services list reader: any UTF-8 or broken file
// gives display text of whole lines, each with the five-space gap.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder().Write(
      "service.config", std::string(reinterpret_cast<const char*>(data), size));
  CIniFile store(path);
  const std::string text = store.LoadServiceList();
  FUZZ_CHECK(store.LastError().empty());
  FUZZ_CHECK(text.empty() || text.ends_with("\r\n"));
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    FUZZ_CHECK(end != std::string::npos);
    FUZZ_CHECK(text.substr(start, end - start).find("     ") != std::string::npos);
    start = end + 2;
  }
  return 0;
}
