// Channel sender port: what the host asks of the system to hand a block to
// the service manager, as the browser toolbar does (FindWindowA,
// CreateFileMappingA, SendMessageTimeoutA, CloseHandle).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class SectionResult {
  Created,
  AlreadyExists,  // a section of this name is there; it was not touched
  Failed,
};

enum class SendResult {
  Answered,
  TimedOut,  // no answer within the wait, or the window hangs
  NoWindow,  // the window went away
  Refused,   // the system keeps the message from the window (integrity levels)
  Failed,
};

class ChannelSenderPort {
 public:
  virtual ~ChannelSenderPort() = default;

  // Looks up the service manager's main window by its exact title (narrow
  // text in the ANSI code page, as the service manager sets it) and keeps it
  // for SendToWindow. False when no such window exists.
  virtual bool FindServiceManagerWindow(const std::string& title) = 0;

  // Creates the section `name` of `block.size() + 1` bytes in the paging file
  // and writes the block and a closing NUL into it; the section stays open
  // until CloseSection. Failed puts the system's error code in `error`.
  virtual SectionResult CreateSection(const std::string& name, std::string_view block,
                                      std::uint32_t& error) = 0;

  // Sends `message` with wParam `sender` (sign-extended) and lParam 0 to the
  // window found, waiting a bounded time; Answered puts the message's return
  // value in `result`, Failed the system's error code in `error`.
  virtual SendResult SendToWindow(unsigned message, std::int32_t sender, long long& result,
                                  std::uint32_t& error) = 0;

  // Closes the section that CreateSection made, if any.
  virtual void CloseSection() = 0;
};
