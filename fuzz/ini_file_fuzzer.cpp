// Fuzz target of the configuration store: any file loads without harm, and a
// store that was loaded always saves, to a file that loads back to the same
// entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "ini_entries.h"
#include "ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TempFolder& folder = ScratchFolder();
  const std::string path = folder.Write("system.config",
                                        std::string(reinterpret_cast<const char*>(data), size));
  CIniFile loaded(path);
  FUZZ_CHECK(loaded.Load());

  const std::string savedPath = folder.File("saved.config");
  loaded.SetFilePath(savedPath);
  FUZZ_CHECK(loaded.Save());

  CIniFile reloaded(savedPath);
  FUZZ_CHECK(reloaded.Load());
  FUZZ_CHECK(!reloaded.StoppedAtLongLine());
  FUZZ_CHECK(IniEntries(reloaded) == IniEntries(loaded));
  return 0;
}
