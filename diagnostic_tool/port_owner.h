// Which program listens on the local server's TCP port: the port that asks
// the system's TCP table, and the line that tells the user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PortOwner {
  enum class Kind {
    Unknown,  // the table could not be read: nothing is said
    Nobody,   // no socket listens on the port
    Process,  // `pid` listens on it
  };
  Kind kind = Kind::Unknown;
  std::uint32_t pid = 0;
  std::string program;  // image file name without its folder; empty when it cannot be read
};

class PortOwnerPort {
 public:
  virtual ~PortOwnerPort() = default;
  // The process that listens on TCP `port`, on any local address, IPv4 or
  // IPv6 (the first listener found), with the name of its image file.
  // Unknown when a table cannot be read.
  virtual PortOwner FindPortOwner(std::uint16_t port) = 0;
};

// A port as `localPort` gives it: decimal digits only, 1 to 65535.
std::optional<std::uint16_t> ParsePort(const std::string& text);

// Asks the port about `localPort`; Unknown, without asking, when it is no port.
PortOwner QueryPortOwner(PortOwnerPort& owners, const std::string& localPort);

// "端口 <port> 正被 <program> (PID <pid>) 占用" or "端口 <port> 没有程序在监听";
// empty when the owner is Unknown.
std::string PortOwnerLine(const std::string& localPort, const PortOwner& owner);
