// The capture host's registration: the places from the system, the work in
// the portable core, failures to OutputDebugStringA.
#include "capture_host_registration.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "file_system.h"
#include "host_registration.h"
#include "win32_registry.h"

namespace {

bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

// "%LOCALAPPDATA%\VellumoAppStore\NativeMessagingHosts", made when missing;
// empty when it cannot be had.
std::string ManifestFolder() {
  char localData[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                              localData)))
    return {};
  const std::string product = std::string(localData) + "\\VellumoAppStore";
  const std::string hosts = product + "\\NativeMessagingHosts";
  if (!MakeFolder(product) || !MakeFolder(hosts)) return {};
  return hosts;
}

// The host's path beside this program; empty when this program's own path
// does not fit MAX_PATH.
std::string HostProgramPath() {
  char own[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string path(own, length);
  return path.substr(0, path.find_last_of('\\') + 1) + kCaptureHostProgram;
}

}  // namespace

void RegisterCaptureHostForUser() {
  Win32Registry registry;
  const std::string hostProgram = HostProgramPath();
  const HostRegistrationPlaces places{hostProgram.empty() ? std::string() : ManifestFolder(), hostProgram};
  for (const std::string& failure : RegisterCaptureHost(places, registry, PlatformFileSave()))
    OutputDebugStringA(("VellumoAppServiceSetup: " + failure + "\n").c_str());
}
