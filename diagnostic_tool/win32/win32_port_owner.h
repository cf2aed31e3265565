// Port owner on Windows: the IP helper's TCP listener tables with owner PIDs
// and the owner's image name.
#pragma once

#include "port_owner.h"

class Win32PortOwner final : public PortOwnerPort {
 public:
  PortOwner FindPortOwner(std::uint16_t port) override;
};
