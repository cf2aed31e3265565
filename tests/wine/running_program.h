// A program under test started with CreateProcessA (its standard output in
// a file) and driven from outside: its dialogs found by caption, its message
// boxes read and answered, control texts read with WM_GETTEXT.
#pragma once

#include <windows.h>

#include <string>

#include "scoped_handle.h"

class RunningProgram {
 public:
  RunningProgram(const std::string& exe, const std::string& arguments, const std::string& outputFile) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    output.Reset(CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, 0, nullptr));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.Get();
    startup.hStdError = output.Get();
    std::string commandLine = "\"" + exe + "\" " + arguments;
    PROCESS_INFORMATION info{};
    started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             nullptr, &startup, &info) != FALSE;
    process.Reset(info.hProcess);
    ScopedKernelHandle thread(info.hThread);
    processId = info.dwProcessId;
  }
  ~RunningProgram() {
    if (process.IsValid() && WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT)
      TerminateProcess(process.Get(), 1);
  }

  bool Started() const { return started; }
  bool Ended(DWORD milliseconds) const {
    return WaitForSingleObject(process.Get(), milliseconds) == WAIT_OBJECT_0;
  }
  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.Get(), &code);
    return code;
  }

  // The dialog of this process with `caption`; once it is shown, its
  // controls are filled. `shown` false finds it while it opens.
  HWND Window(const wchar_t* caption, DWORD milliseconds, bool shown = true) const {
    return WaitFor(milliseconds, [this, shown, caption] {
      HWND found = FindWindowW(L"#32770", caption);
      DWORD owner = 0;
      GetWindowThreadProcessId(found, &owner);
      if (owner != processId || (shown && !IsWindowVisible(found))) return HWND{};
      return found;
    });
  }

  // A message box (or the about box) over `dialog`: its first text, after
  // which it is closed with OK.
  std::wstring AnswerMessageBox(HWND dialog, DWORD milliseconds, std::wstring* caption = nullptr,
                                WPARAM button = IDOK) {
    HWND box = WaitFor(milliseconds, [this, dialog] { return OwnedBox(dialog); });
    if (!box) return L"<no message box>";
    if (caption) *caption = WindowTextW(box);
    std::wstring text;
    EnumChildWindows(box, &FirstText, reinterpret_cast<LPARAM>(&text));
    PostMessageW(box, WM_COMMAND, button, 0);
    WaitFor(5000, [box] { return IsWindow(box) ? nullptr : box; });
    return text;
  }

  // WM_GETTEXT: GetWindowText does not ask a control of another process.
  static std::wstring WindowTextW(HWND window) {
    wchar_t text[1024] = {};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        &ignored);
    return text;
  }

  // Polls `find` every 50 ms until it gives a window or the time is up.
  template <typename Find>
  static HWND WaitFor(DWORD milliseconds, Find find) {
    for (DWORD waited = 0;; waited += 50) {
      if (HWND found = find()) return found;
      if (waited >= milliseconds) return nullptr;
      Sleep(50);
    }
  }

  // A visible dialog window of the process other than `dialog`.
  HWND OwnedBox(HWND dialog) const {
    BoxSearch search{dialog, processId, nullptr};
    EnumWindows(&MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.box;
  }

 private:
  struct BoxSearch {
    HWND dialog;
    DWORD processId;
    HWND box;
  };

  static BOOL CALLBACK MatchBox(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<BoxSearch*>(data);
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (window == search->dialog || owner != search->processId ||
        lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window))
      return TRUE;
    search->box = window;
    return FALSE;
  }

  // The first static text that is not an icon.
  static BOOL CALLBACK FirstText(HWND child, LPARAM found) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (lstrcmpiW(className, L"Static") != 0 || (style & SS_TYPEMASK) == SS_ICON) return TRUE;
    auto* text = reinterpret_cast<std::wstring*>(found);
    *text = WindowTextW(child);
    return text->empty();
  }

  ScopedKernelHandle output;
  ScopedKernelHandle process;
  DWORD processId = 0;
  bool started = false;
};
