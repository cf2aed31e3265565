// Scripted elevation of the proxy save: whether the file refuses the user,
// and what the elevated copy answers; it keeps every request it was given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "elevated_save_port.h"

class FakeElevatedSave : public ElevatedSavePort {
 public:
  bool needsElevation = false;
  // The copy: by default it does not run (the prompt was declined).
  std::function<std::optional<unsigned long>(const std::string& request)> copy = [](const std::string&) {
    return std::optional<unsigned long>();
  };
  std::vector<std::string> probed;
  std::vector<std::string> requests;

  bool SaveNeedsElevation(const std::string& path) override {
    probed.push_back(path);
    return needsElevation;
  }
  std::optional<unsigned long> RunElevatedSave(const std::string& request) override {
    requests.push_back(request);
    return copy(request);
  }
};
