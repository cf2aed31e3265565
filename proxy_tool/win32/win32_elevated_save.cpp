// The proxy save's elevation on Windows: the access probe, the request's
// section and the elevated copy.
#include "win32_elevated_save.h"

#include <windows.h>
#include <bcrypt.h>
#include <sddl.h>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "elevated_launch.h"
#include "elevated_save.h"
#include "scoped_handle.h"

namespace {

// The copy loads, writes and replaces one small file; one that has not
// ended by then counts as failed.
constexpr DWORD kCopyWaitMilliseconds = 60000;

// Whether opening `path` with `access` is refused for lack of rights. The
// handle is closed at once: nothing is changed.
bool AccessDenied(const std::string& path, DWORD access, DWORD flags) {
  ScopedKernelHandle handle(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, flags, nullptr));
  return !handle.IsValid() && GetLastError() == ERROR_ACCESS_DENIED;
}

std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? "." : path.substr(0, separator + 1);
}

// "D:P(A;;GA;;;<this user>)(A;;0x5;;;BA)": the user who asks may do
// anything with the section, the administrators only query and read it,
// and no one else (the access list is protected from inheritance). The
// copy may run as another account than the user's, so the user's own
// default access list, which names only the user, would keep it out.
std::string RequestSecurity() {
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &rawToken)) return {};
  ScopedKernelHandle token(rawToken);
  DWORD size = 0;
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
  LPSTR sid = nullptr;
  if (!ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) return {};
  std::string sddl = std::string("D:P(A;;GA;;;") + sid + ")(A;;0x5;;;BA)";
  LocalFree(sid);
  return sddl;
}

struct LocalMemoryTraits {
  using Handle = PSECURITY_DESCRIPTOR;
  static Handle Invalid() { return nullptr; }
  static bool IsValid(Handle h) { return h != nullptr; }
  static void Close(Handle h) { LocalFree(h); }
};
using ScopedSecurityDescriptor = ScopedHandle<LocalMemoryTraits>;

}  // namespace

SaveRequestSection::SaveRequestSection(const std::string& request) {
  std::array<unsigned char, 16> random{};
  if (request.empty() || !BCRYPT_SUCCESS(BCryptGenRandom(nullptr, random.data(), static_cast<ULONG>(random.size()),
                                                         BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
    return;
  name = SaveRequestName(random);
  const std::string sddl = RequestSecurity();
  PSECURITY_DESCRIPTOR rawDescriptor = nullptr;
  if (sddl.empty() ||
      !ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &rawDescriptor, nullptr))
    return;
  ScopedSecurityDescriptor descriptor(rawDescriptor);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor.Get(), FALSE};
  ScopedKernelHandle created(CreateFileMappingA(INVALID_HANDLE_VALUE, &attributes, PAGE_READWRITE, 0,
                                                static_cast<DWORD>(request.size()), name.c_str()));
  // A section of that name that already existed is someone else's.
  if (!created.IsValid() || GetLastError() == ERROR_ALREADY_EXISTS) return;
  ScopedMappedView view(MapViewOfFile(created.Get(), FILE_MAP_WRITE, 0, 0, request.size()));
  if (!view.IsValid()) return;
  std::memcpy(view.Get(), request.data(), request.size());
  section = std::move(created);
}

bool Win32ElevatedSave::SaveNeedsElevation(const std::string& path) {
  // The save creates a file beside the old one and puts it in its place:
  // it needs to add files to the folder, and to write and replace the file
  // when there is one.
  // A read-only file refuses administrators as well: no prompt for it.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
  if (AccessDenied(FolderOf(path), FILE_ADD_FILE, FILE_FLAG_BACKUP_SEMANTICS)) return true;
  return AccessDenied(path, GENERIC_WRITE | DELETE, FILE_ATTRIBUTE_NORMAL);
}

std::optional<unsigned long> Win32ElevatedSave::RunElevatedSave(const std::string& request) {
  const SaveRequestSection section(request);
  if (!section.IsValid()) return std::nullopt;
  const std::string parameters = std::string(kElevatedSaveSwitch) + " " + section.Name();
  // A declined prompt shows as the save's failure in the tool; so does a
  // copy whose end is not seen within the wait.
  const std::optional<unsigned long> exitCode = RunThisProgramElevated(owner, parameters, kCopyWaitMilliseconds);
  if (exitCode == STILL_ACTIVE) return std::nullopt;
  return exitCode;
}
