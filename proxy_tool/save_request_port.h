// Save-request port, the elevated copy's side: the request that the user's
// tool left for it under the name on its command line.
#pragma once

#include <optional>
#include <string>

class SaveRequestPort {
 public:
  virtual ~SaveRequestPort() = default;

  // The bytes of the named request, copied out at once (at most
  // `limit` of them: the rest is not read). Nothing when there is no such
  // request or it cannot be read.
  virtual std::optional<std::string> ReadSaveRequest(const std::string& name, std::size_t limit) = 0;
};
