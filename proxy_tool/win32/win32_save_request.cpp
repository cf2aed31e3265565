// The elevated copy's reading of its request.
#include "win32_save_request.h"

#include <windows.h>

#include <algorithm>

#include "scoped_handle.h"

std::optional<std::string> Win32SaveRequest::ReadSaveRequest(const std::string& name, std::size_t limit) {
  ScopedKernelHandle section(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()));
  if (!section.IsValid()) return std::nullopt;
  ScopedMappedView view(MapViewOfFile(section.Get(), FILE_MAP_READ, 0, 0, 0));
  if (!view.IsValid()) return std::nullopt;
  // The view is as large as the section, rounded up to whole pages; the
  // request says how much of it is its own.
  MEMORY_BASIC_INFORMATION region{};
  if (VirtualQuery(view.Get(), &region, sizeof region) == 0) return std::nullopt;
  // Copied out at once: the user's processes can still change the section,
  // and what is checked must be what is used.
  const std::size_t size = std::min(limit, static_cast<std::size_t>(region.RegionSize));
  return std::string(static_cast<const char*>(view.Get()), size);
}

std::string OwnProgramFolder() {
  char program[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  char longer[MAX_PATH] = {};
  const DWORD longLength = GetLongPathNameA(program, longer, MAX_PATH);
  const std::string path = longLength > 0 && longLength < MAX_PATH ? longer : program;
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}
