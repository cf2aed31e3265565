// GetExtendedTcpTable (listeners with their owner PIDs, IPv4 then IPv6) and
// QueryFullProcessImageNameA.
#include "win32_port_owner.h"

// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <optional>
#include <vector>

#include "image_base_name.h"
#include "scoped_handle.h"

namespace {

// The table may grow between the size query and the read: a few retries.
constexpr int kTableAttempts = 4;
// The system's own process owns what the kernel's HTTP server (http.sys)
// listens on; it has no image file to name.
constexpr DWORD kSystemPid = 4;

std::optional<std::vector<char>> ReadListenerTable(ULONG family) {
  std::vector<char> table;
  DWORD size = 0;
  for (int attempt = 0; attempt < kTableAttempts; ++attempt) {
    table.resize(size);
    const DWORD result = GetExtendedTcpTable(table.empty() ? nullptr : table.data(), &size, FALSE,
                                             family, TCP_TABLE_OWNER_PID_LISTENER, 0);
    if (result == NO_ERROR) return table;
    if (result != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
  }
  return std::nullopt;
}

// The listener tables keep the port in network byte order (high byte first)
// in the low 16 bits; swapped here so that the program needs no socket DLL.
bool IsPort(DWORD tablePort, std::uint16_t port) {
  return (((tablePort & 0xFF) << 8) | ((tablePort >> 8) & 0xFF)) == port;
}

// Listeners on the port, by owner: a known owner, or only listeners whose
// owner the system could not tell (PID 0).
struct PortListeners {
  bool any = false;
  std::optional<DWORD> pid;
};

template <typename Table>
void FindListeners(const std::vector<char>& bytes, std::uint16_t port, PortListeners& found) {
  if (bytes.size() < offsetof(Table, table)) return;
  const auto* table = reinterpret_cast<const Table*>(bytes.data());
  const std::size_t room = (bytes.size() - offsetof(Table, table)) / sizeof(table->table[0]);
  const std::size_t count = std::min<std::size_t>(table->dwNumEntries, room);
  for (std::size_t i = 0; i < count && !found.pid; ++i) {
    if (!IsPort(table->table[i].dwLocalPort, port)) continue;
    found.any = true;
    if (table->table[i].dwOwningPid != 0) found.pid = table->table[i].dwOwningPid;
  }
}

std::string ImageName(DWORD pid) {
  ScopedKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (process.IsValid()) {
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameA(process.Get(), 0, path, &size)) return ImageBaseName(std::string(path, size));
  }
  return pid == kSystemPid ? "System" : "";
}

}  // namespace

PortOwner Win32PortOwner::FindPortOwner(std::uint16_t port) {
  const std::optional<std::vector<char>> v4 = ReadListenerTable(AF_INET);
  if (!v4) return {};
  PortListeners found;
  FindListeners<MIB_TCPTABLE_OWNER_PID>(*v4, port, found);
  if (!found.pid) {
    // A system without IPv6 has no IPv6 table: it has no IPv6 listener either.
    const std::optional<std::vector<char>> v6 = ReadListenerTable(AF_INET6);
    if (v6) FindListeners<MIB_TCP6TABLE_OWNER_PID>(*v6, port, found);
  }
  if (found.pid) return {PortOwner::Kind::Process, *found.pid, ImageName(*found.pid)};
  // Someone listens, but the system does not say who: that is no answer.
  if (found.any) return {};
  return {PortOwner::Kind::Nobody, 0, {}};
}
