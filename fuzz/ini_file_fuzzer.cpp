// Fuzz target of the configuration store: any file loads without harm, and a
// store that was loaded always saves, to a file that loads back to the same
// entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "ini_file.h"

namespace {

struct Entry {
  std::string section, name, value;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const CIniFile& store) {
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < store.KeyList().size(); ++i)
    for (std::size_t j = 0; j < store.KeyList()[i].valueNames.size(); ++j)
      entries.push_back({store.KeyNames()[i], store.KeyList()[i].valueNames[j],
                         store.KeyList()[i].valueTexts[j]});
  return entries;
}

}  // namespace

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
  FUZZ_CHECK(Entries(reloaded) == Entries(loaded));
  return 0;
}
