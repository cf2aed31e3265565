// Helpers of the Wine tests that run VellumoAppServiceSetup.exe: the program
// as a process, its windows' texts, waiting, user registry values.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// CMake hands over Linux paths; Wine sees the Linux root as drive Z:.
inline std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}

inline std::string TextOf(HWND window) {
  char text[1024] = {};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 5000, &ignored);
  return text;
}

template <typename Condition>
inline bool WaitFor(Condition condition, DWORD timeoutMs = 15000) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > timeoutMs) return false;
    Sleep(50);
  }
  return true;
}

inline void SetUserString(const std::string& path, const std::string& name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// A started program, killed when the holder goes if it has not ended.
class ProgramProcess {
 public:
  ProgramProcess(const std::string& exe, const std::string& arguments, const std::string& folder) {
    std::string commandLine = "\"";  // appended, not concatenated: GCC 12 warns falsely on the latter
    commandLine += WindowsPath(exe);
    commandLine += "\"";
    if (!arguments.empty()) commandLine += " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             folder.empty() ? nullptr : folder.c_str(), &startup, &info);
  }
  ~ProgramProcess() {
    if (!started) return;
    if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(info.hProcess, 1);
      WaitForSingleObject(info.hProcess, 5000);
    }
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
  }
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  bool Started() const { return started != FALSE; }
  DWORD Id() const { return info.dwProcessId; }
  bool Ended(DWORD timeoutMs = 15000) const {
    return started && WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0;
  }
  DWORD ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION info = {};
  BOOL started = FALSE;
};

// One started VellumoAppServiceSetup.exe.
class ManagerProcess : public ProgramProcess {
 public:
  ManagerProcess(const std::string& arguments, const std::string& folder)
      : ProgramProcess(VELLUMO_MANAGER_EXE, arguments, folder) {}
};

struct FoundWindows {
  DWORD processId;
  std::string className;
  std::string title;  // empty: any title
  std::vector<HWND> windows;
};

inline BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<FoundWindows*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char className[64] = {}, title[512] = {};
  GetClassNameA(window, className, sizeof className);
  GetWindowTextA(window, title, sizeof title);
  if ((found->processId == 0 || owner == found->processId) &&
      (found->className.empty() || found->className == className) &&
      (found->title.empty() || found->title == title))
    found->windows.push_back(window);
  return TRUE;
}

inline std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className,
                                  const std::string& title) {
  FoundWindows found{processId, className, title, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

// Opens the tray menu as a right click on the icon does and picks the item
// reached by `downs` presses of the down arrow (separators are skipped).
inline void ChooseTrayMenuItem(HWND window, const ManagerProcess& process, int downs) {
  PostMessageA(window, WM_USER + 11, 1, WM_RBUTTONDOWN);  // the tray callback
  HWND menu = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (HWND candidate : TopLevelWindows(process.Id(), "#32768", ""))
      if (IsWindowVisible(candidate)) menu = candidate;
    return menu != nullptr;
  }));
  for (int i = 0; i < downs; ++i) PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(menu); }));
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
}
