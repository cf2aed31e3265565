// Every entry of a configuration store in file order, for comparing stores.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ini_file.h"

struct IniEntry {
  std::string section, name, value;
  bool operator==(const IniEntry&) const = default;
};

inline std::vector<IniEntry> IniEntries(const CIniFile& store) {
  std::vector<IniEntry> entries;
  for (std::size_t i = 0; i < store.KeyList().size(); ++i)
    for (std::size_t j = 0; j < store.KeyList()[i].valueNames.size(); ++j)
      entries.push_back({store.KeyNames()[i], store.KeyList()[i].valueNames[j],
                         store.KeyList()[i].valueTexts[j]});
  return entries;
}
