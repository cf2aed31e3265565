// Helpers shared by the Wine tests (and the stand-in server's test-side
// control): a temporary folder and a scratch registry key below
// HKEY_CURRENT_USER, both removed afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Deletes the folder with everything below it; what cannot be deleted stays.
inline void RemoveFolderTree(const std::string& folder) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      const std::string child = folder + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveFolderTree(child);
      else
        DeleteFileA(child.c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

class WineTempFolder {
 public:
  WineTempFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    path = std::string(base) + "vellumo-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(GetTickCount());
    CreateDirectoryA(path.c_str(), nullptr);
  }
  ~WineTempFolder() { RemoveFolderTree(path); }
  WineTempFolder(const WineTempFolder&) = delete;
  WineTempFolder& operator=(const WineTempFolder&) = delete;

  const std::string& Path() const { return path; }
  std::string File(const std::string& name) const { return path + "\\" + name; }

  // Writes bytes to a file below the folder, creating its folders.
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string full = File(name);
    for (std::size_t at = full.find('\\', path.size() + 1); at != std::string::npos;
         at = full.find('\\', at + 1))
      CreateDirectoryA(full.substr(0, at).c_str(), nullptr);
    HANDLE file = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return full;
  }

  std::string Read(const std::string& name) const {
    std::string bytes;
    HANDLE file = CreateFileA(File(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
  }

 private:
  std::string path;
};

// Deletes a key below HKEY_CURRENT_USER with all its sub-keys.
inline void DeleteUserKey(const std::string& path) { RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()); }

// Values of one registry key below HKEY_CURRENT_USER, put back as they were
// (or the key deleted when it did not exist) when the holder goes.
class SavedUserKey {
 public:
  explicit SavedUserKey(std::string path) : path(std::move(path)) {
    HKEY key = nullptr;
    existed = RegOpenKeyExA(HKEY_CURRENT_USER, this->path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
    if (!existed) return;
    for (DWORD index = 0;; ++index) {
      char name[256];
      DWORD nameLength = sizeof name, type = 0, dataLength = 4096;
      std::string data(dataLength, '\0');
      if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type,
                        reinterpret_cast<BYTE*>(data.data()), &dataLength) != ERROR_SUCCESS)
        break;
      data.resize(dataLength);
      values.push_back({std::string(name, nameLength), type, data});
    }
    RegCloseKey(key);
  }
  ~SavedUserKey() {
    RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
    if (!existed) return;
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
      return;
    for (const Value& value : values)
      RegSetValueExA(key, value.name.c_str(), 0, value.type,
                     reinterpret_cast<const BYTE*>(value.data.data()),
                     static_cast<DWORD>(value.data.size()));
    RegCloseKey(key);
  }
  SavedUserKey(const SavedUserKey&) = delete;
  SavedUserKey& operator=(const SavedUserKey&) = delete;

 private:
  struct Value {
    std::string name;
    DWORD type;
    std::string data;
  };
  std::string path;
  bool existed = false;
  std::vector<Value> values;
};
