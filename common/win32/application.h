// Application object of a program: the command line's file argument, the
// start-up and exit hooks, and the message loop of the window thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Application {
 public:
  Application() = default;
  virtual ~Application() = default;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // What WinMain returns: parses the command line, runs InitInstance, then
  // (when it returned true) the message loop until WM_QUIT, and in every
  // case ExitInstance, whose value is the exit code.
  int Run(HINSTANCE instance);

  // The first command-line parameter that is not a switch (a switch starts
  // with '-' or '/'); empty when there is none. argv[0] is the program.
  static std::string FirstFileArgument(int argc, char** argv);
  // The program's file name without folder and extension ("QuenloSetup"),
  // the caption of its message boxes; `fallback` when it cannot be read.
  static std::string ProgramName(const std::string& fallback);

 protected:
  // False ends the program without a message loop.
  virtual bool InitInstance() = 0;
  // `exitCode` is the quit message's code (0 when InitInstance failed).
  virtual int ExitInstance(int exitCode) { return exitCode; }

  HINSTANCE Instance() const { return instance; }
  const std::string& FileArgument() const { return fileArgument; }
  // Every parameter after the program, as the C runtime split them.
  const std::vector<std::string>& Arguments() const { return arguments; }

 private:
  int RunMessageLoop();

  HINSTANCE instance = nullptr;
  std::string fileArgument;
  std::vector<std::string> arguments;
};
