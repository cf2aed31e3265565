// A fresh folder below the system's temporary folder, removed with its content.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// Copying is deleted because each copy would remove the same folder in its destructor.
class TempFolder {
 public:
  TempFolder() {
    // Two random numbers make a clash unlikely; create_directories would silently accept a folder
    // that already exists.
    std::random_device random;
    path = std::filesystem::temp_directory_path() /
           ("vellumo-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    // With an error code, remove_all reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path() const { return path.string(); }
  std::string File(const std::string& name) const { return (path / name).string(); }

  // Creates parent folders first, since ofstream does not; the temporary stream closes before the
  // path is returned.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((path / name).parent_path());
    std::ofstream(path / name, std::ios::binary) << bytes;
    return File(name);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path;
};
