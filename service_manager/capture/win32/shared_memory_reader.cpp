// Reading the toolbar's sections: read-only, never past the end of the view.
#include "shared_memory_reader.h"

#include <windows.h>

#include "capture_block.h"
#include "scoped_handle.h"

namespace {

ScopedKernelHandle OpenSection(const std::string& name, std::uint32_t& error) {
  ScopedKernelHandle section(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()));
  if (!section.IsValid()) error = GetLastError();
  return section;
}

// The bytes that can be read from `view` on: the section's size rounded up to
// whole pages (the system fills the last page's tail with zeros). The
// toolbar's text carries no length, so this is what bounds the copy.
std::size_t ViewSize(const void* view) {
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(view, &region, sizeof region) != sizeof region) return 0;
  return region.RegionSize;
}

}  // namespace

bool SharedMemoryReader::ReadSection(const std::string& name, std::string& text, std::uint32_t& error) {
  ScopedKernelHandle section = OpenSection(name, error);
  if (!section.IsValid()) return false;
  ScopedMappedView view(MapViewOfFile(section.Get(), FILE_MAP_READ, 0, 0, 0));
  if (!view.IsValid()) {
    // Read as empty it would be saved as an empty page: it is a failure.
    error = GetLastError();
    return false;
  }
  text = BlockText(static_cast<const char*>(view.Get()), ViewSize(view.Get()));
  return true;
}

bool SharedMemoryReader::SectionExists(const std::string& name, std::uint32_t& error) {
  return OpenSection(name, error).IsValid();
}
