// Elevated-save port, the tool's side: whether system.config refuses the
// user, and the tool run once more with administrator rights to save it.
#pragma once

#include <optional>
#include <string>

class ElevatedSavePort {
 public:
  virtual ~ElevatedSavePort() = default;

  // True when the file at `path`, or the folder it lies in, refuses this
  // process write access (access denied), asked without changing anything.
  // False when writing is allowed and for every other obstacle (a folder
  // that does not exist): administrator rights would not help there.
  virtual bool SaveNeedsElevation(const std::string& path) = 0;

  // Puts `request` where only this user and administrators can read it,
  // under a name no one can guess, starts an elevated copy of the tool for
  // it (the system asks the user first), waits for the copy to end and
  // removes the request. The copy's exit code; nothing when the copy did not
  // run: the user declined the prompt, or it could not be started.
  virtual std::optional<unsigned long> RunElevatedSave(const std::string& request) = 0;
};
