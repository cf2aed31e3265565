// The test browser control (fixtures/test_browser) in the test's Wine prefix:
// registered as the web-browser control's class and ProgID while the holder
// lives (Wine's own registration is put back afterwards), with its page
// descriptions and its log in a scratch folder that the programs started by
// the test find through the environment.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "service_manager_program.h"
#include "wine_test_support.h"

class TestBrowserControl {
 public:
  static constexpr char kClassKey[] = "CLSID\\{8856F961-340A-11D0-A96B-00C04FD705A2}\\InprocServer32";
  static constexpr char kProgIdKey[] = "Shell.Explorer.2\\CLSID";

  TestBrowserControl() {
    // The view of the registry of this process's width, which is the
    // program's: a 32-bit program reads its classes below Wow6432Node.
    savedServer = ReadDefault(kClassKey, &savedThreading);
    savedProgId = ReadDefault(kProgIdKey, nullptr);
    registered = WriteValue(kClassKey, "", WindowsPath(VELLUMO_TEST_BROWSER_DLL)) &&
                 WriteValue(kClassKey, "ThreadingModel", "Apartment") &&
                 WriteValue(kProgIdKey, "", "{8856F961-340A-11D0-A96B-00C04FD705A2}");
    SetEnvironmentVariableA("VELLUMO_TEST_BROWSER", folder.Path().c_str());
  }
  ~TestBrowserControl() {
    SetEnvironmentVariableA("VELLUMO_TEST_BROWSER", nullptr);
    WriteValue(kClassKey, "", savedServer);
    WriteValue(kClassKey, "ThreadingModel", savedThreading);
    WriteValue(kProgIdKey, "", savedProgId);
  }
  TestBrowserControl(const TestBrowserControl&) = delete;
  TestBrowserControl& operator=(const TestBrowserControl&) = delete;

  bool Registered() const { return registered; }

  // The page description file (see fixtures/test_browser/README.md).
  void SetPages(const std::string& description) const { folder.Write("pages.txt", description); }

  // The log's lines so far.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string text = folder.Read("browser.log");
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  bool Logged(const std::string& line) const {
    for (const std::string& logged : LogLines())
      if (logged == line) return true;
    return false;
  }
  int CountLogged(const std::string& line) const {
    int count = 0;
    for (const std::string& logged : LogLines()) count += logged == line;
    return count;
  }
  bool WaitForLog(const std::string& line, DWORD timeoutMs = 15000) const {
    return WaitFor([&] { return Logged(line); }, timeoutMs);
  }
  // The log as one text, for failure messages.
  std::string Log() const { return folder.Read("browser.log"); }

  // "b<n> ", the log prefix of the control in form window `window` (its
  // host, control 1016, holds the control's own window, "test browser <n>"),
  // waiting a while for a window still being made.
  static std::string PrefixOf(HWND window) {
    const std::string name = "test browser ";
    std::string text;
    WaitFor(
        [&] {
          HWND control = GetWindow(GetDlgItem(window, 1016), GW_CHILD);
          text = control ? TextOf(control) : std::string();
          return text.compare(0, name.size(), name) == 0;
        },
        5000);
    if (text.compare(0, name.size(), name) != 0) return "<no test browser>";
    return "b" + text.substr(name.size()) + " ";
  }

 private:
  static std::string ReadDefault(const char* path, std::string* threading) {
    HKEY key = nullptr;
    std::string value;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    char data[1024] = {};
    DWORD size = sizeof data - 1;
    if (RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS)
      value = data;
    if (threading) {
      char model[64] = {};
      size = sizeof model - 1;
      if (RegQueryValueExA(key, "ThreadingModel", nullptr, nullptr, reinterpret_cast<BYTE*>(model), &size) ==
          ERROR_SUCCESS)
        *threading = model;
    }
    RegCloseKey(key);
    return value;
  }
  static bool WriteValue(const char* path, const char* name, const std::string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      return false;
    const bool written = RegSetValueExA(key, *name ? name : nullptr, 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
  }

  WineTempFolder folder;
  std::string savedServer;
  std::string savedThreading;
  std::string savedProgId;
  bool registered = false;
};
