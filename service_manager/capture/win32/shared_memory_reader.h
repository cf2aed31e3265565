// The toolbar's named sections, read through OpenFileMappingA.
#pragma once

#include "shared_memory_port.h"

class SharedMemoryReader : public SharedMemoryPort {
 public:
  bool ReadSection(const std::string& name, std::string& text, std::uint32_t& error) override;
  bool SectionExists(const std::string& name, std::uint32_t& error) override;
};
