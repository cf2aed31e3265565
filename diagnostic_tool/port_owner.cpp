// The port-owner line of the check and the report.
#include "port_owner.h"

namespace {

// The process is known but its image name is not (a protected process, or
// one that ended since the table was read): the PID still tells support
// where to look.
constexpr char kUnknownProgram[] = "未知程序";

}  // namespace

std::optional<std::uint16_t> ParsePort(const std::string& text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

PortOwner QueryPortOwner(PortOwnerPort& owners, const std::string& localPort) {
  const std::optional<std::uint16_t> port = ParsePort(localPort);
  if (!port) return {};
  return owners.FindPortOwner(*port);
}

std::string PortOwnerLine(const std::string& localPort, const PortOwner& owner) {
  switch (owner.kind) {
    case PortOwner::Kind::Unknown:
      return {};
    case PortOwner::Kind::Nobody:
      return "端口 " + localPort + " 没有程序在监听";
    case PortOwner::Kind::Process: {
      const std::string program = owner.program.empty() ? kUnknownProgram : owner.program;
      return "端口 " + localPort + " 正被 " + program + " (PID " + std::to_string(owner.pid) + ") 占用";
    }
  }
  return {};
}
