// The browser toolbar's channel into the main window: the five toolbar
// messages, each naming a shared-memory block by its sender number, and the
// submission worker's request to show the form window.
#pragma once

#include <cstdint>
#include <string>

#include "form_windows.h"
#include "product_settings.h"
#include "shared_memory_port.h"

// The window messages' numbers (WM_USER + 10 ... + 18).
enum class ToolbarMessage : unsigned {
  PageAutosave = 0x040A,
  PageOpen = 0x040C,
  OpenAddRecord = 0x040F,
  SessionRefresh = 0x0411,
  SessionClear = 0x0412,
};

// What a toolbar message returns, in every case.
inline constexpr long kToolbarMessageResult = 1;

// "LarksparMenoShare" + the sender number as a signed decimal.
std::string CaptureBlockName(int sender);

// What the channel needs from the main window.
class ToolbarChannelHost {
 public:
  virtual ~ToolbarChannelHost() = default;
  // A block that does not exist: a modal box with an OK button whose text is
  // the program's string `error`.
  virtual void ShowMissingBlockError(std::uint32_t error) = 0;
  virtual void ApplySessionCookie(const std::string& cookies) = 0;
  virtual void ClearSession() = 0;
  // The record submitter with the whole block text as its page and the main
  // window as its owner; true when the default form was found.
  virtual bool PreparePage(const std::string& pageText) = 0;
  virtual void StartWorker() = 0;
  virtual void ShowTrayNotice(const std::string& message, const std::string& title,
                              const std::string& encodingFlag) = 0;
};

class ToolbarChannel {
 public:
  ToolbarChannel(SharedMemoryPort& memory, const ProductSettings& settings, ToolbarChannelHost& host,
                 FormWindows& forms)
      : memory(memory), settings(settings), host(host), forms(forms) {}

  // Handles one toolbar message from `sender`; the result is the message's
  // return value, 1 also when the handling failed.
  long OnToolbarMessage(ToolbarMessage message, int sender);

 private:
  void HandleToolbarMessage(ToolbarMessage message, int sender);
  void OnPageAutosave(int sender, const std::string& text);
  void OnPageOpen(int sender, const std::string& text);
  void OnSessionClear(int sender);
  bool WindowMode(const std::string& mode) const;

  SharedMemoryPort& memory;
  const ProductSettings& settings;
  ToolbarChannelHost& host;
  FormWindows& forms;
};

// The hint shown when an automatic save finds no default form.
extern const char kNoDefaultFormHint[];
