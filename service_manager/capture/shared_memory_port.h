// Shared-memory port: the toolbar's named sections, opened read-only.
#pragma once

#include <cstdint>
#include <string>

class SharedMemoryPort {
 public:
  virtual ~SharedMemoryPort() = default;

  // Opens section `name` read-only and copies its text: the bytes up to the
  // first NUL, never past the end of the section (BlockText). True when the
  // section was read; false with the system's error code in `error` (and
  // `text` untouched) when it does not exist or cannot be mapped.
  virtual bool ReadSection(const std::string& name, std::string& text, std::uint32_t& error) = 0;

  // Opens section `name` read-only and closes it at once: true when it
  // exists; false with the system's error code in `error`.
  virtual bool SectionExists(const std::string& name, std::uint32_t& error) = 0;
};
