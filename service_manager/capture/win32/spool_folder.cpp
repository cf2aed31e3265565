// The page spool's folder: SHGetFolderPathA and FindFirstFileA.
#include "spool_folder.h"

#include <windows.h>
#include <shlobj.h>

#include "scoped_handle.h"

namespace {

// A folder that is already there makes CreateDirectoryA fail, but counts as success here, so
// repeated calls work.
bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

std::string Win32SpoolFolder::Folder() {
  char localData[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                              localData)))
    return {};
  const std::string product = std::string(localData) + "\\VellumoAppStore";
  const std::string spool = product + "\\PageSpool";
  // CreateDirectoryA makes only the last folder of a path, so the outer folder has to come first.
  if (!MakeFolder(product) || !MakeFolder(spool)) return {};
  return spool;
}

std::vector<std::string> Win32SpoolFolder::FileNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  ScopedFindHandle search(FindFirstFileA((folder + "\\*").c_str(), &found));
  if (!search.IsValid()) return names;
  // FindFirstFileA has already filled `found` with the first entry, so it is handled before
  // FindNextFileA overwrites it.
  do {
    // This test also drops the "." and ".." entries.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileA(search.Get(), &found));
  return names;
}
