// Application object: command line, start-up, message loop, exit.
#include "application.h"

#include <cstdlib>

#include "dialog.h"

// Takes a program from its command line to its exit code. The instance and argument members are
// filled before InitInstance, so the hooks can read them. The message loop offers each message to
// Dialog::PreTranslateMessage first and dispatches only what that leaves.
int Application::Run(HINSTANCE programInstance) {
  instance = programInstance;
  // The C runtime's own split of the narrow command line, in the ANSI code page.
  fileArgument = FirstFileArgument(__argc, __argv);
  for (int i = 1; i < __argc && __argv; ++i) arguments.emplace_back(__argv[i] ? __argv[i] : "");
  const int exitCode = InitInstance() ? RunMessageLoop() : 0;
  return ExitInstance(exitCode);
}

std::string Application::FirstFileArgument(int argc, char** argv) {
  for (int i = 1; i < argc && argv; ++i) {
    const char* parameter = argv[i];
    if (!parameter || parameter[0] == '-' || parameter[0] == '/') continue;
    return parameter;
  }
  return {};
}

std::string Application::ProgramName(const std::string& fallback) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut, and 0 means failure; both give an empty name and
  // so the fallback.
  std::string name(path, length < MAX_PATH ? length : 0);
  // Without a separator, npos + 1 wraps to 0 and the whole name stays.
  name = name.substr(name.find_last_of("\\/") + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name.empty() ? fallback : name;
}

int Application::RunMessageLoop() {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return -1;
    if (Dialog::PreTranslateMessage(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
