// Elevated copy port: this program run once more, with administrator
// rights, for one request that the user's own rights do not allow.
#pragma once

#include <optional>
#include <string>

class ElevatedCopyPort {
 public:
  virtual ~ElevatedCopyPort() = default;

  // Starts a copy of this program with `parameters`, elevated (the system
  // asks the user first), waits for it to end and gives its exit code.
  // Nothing when the copy did not run: the user declined the prompt, or it
  // could not be started.
  virtual std::optional<unsigned long> RunElevatedCopy(const std::string& parameters) = 0;
};
