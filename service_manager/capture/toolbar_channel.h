// The browser toolbar's channel into the main window: the five toolbar
// messages, each naming a shared-memory block by its sender number, and the
// submission worker's request to show the form window.
#pragma once

#include <cstdint>
#include <string>

#include "form_windows.h"
#include "product_settings.h"
#include "shared_memory_port.h"
#include "toolbar_messages.h"

// What the channel needs from the main window.
class ToolbarChannelHost {
 public:
  virtual ~ToolbarChannelHost() = default;
  // Gives the toolbar its answer (kToolbarMessageResult) now, so that it
  // never waits for what the handling shows or asks afterwards.
  virtual void AnswerToolbar() = 0;
  // A block that cannot be read: a modal box with an OK button that tells
  // the system's text for `error`.
  virtual void ShowMissingBlockError(std::uint32_t error) = 0;
  virtual void ApplySessionCookie(const std::string& cookies) = 0;
  virtual void ClearSession() = 0;
  // Queue the whole block for the submission worker: an automatic save, or
  // only the default-form lookup of a page the toolbar opened. Neither
  // waits for the server.
  virtual void SavePageAutomatically(std::string pageText) = 0;
  virtual void LookUpDefaultForm(std::string pageText) = 0;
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
  void OnPageAutosave(int sender, std::string text);
  void OnPageOpen(int sender, std::string text);
  void OnSessionClear(int sender);
  bool WindowMode(const std::string& mode) const;

  SharedMemoryPort& memory;
  const ProductSettings& settings;
  ToolbarChannelHost& host;
  FormWindows& forms;
};
