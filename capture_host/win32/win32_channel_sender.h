// Channel sender port on Windows: the service manager's window by its title,
// the section in the paging file, and a send that waits a bounded time.
#pragma once

#include <windows.h>

#include "channel_sender_port.h"
#include "scoped_handle.h"

class Win32ChannelSender final : public ChannelSenderPort {
 public:
  bool FindServiceManagerWindow(const std::string& title) override;
  SectionResult CreateSection(const std::string& name, std::string_view block, std::uint32_t& error) override;
  SendResult SendToWindow(unsigned message, std::int32_t sender, long long& result,
                          std::uint32_t& error) override;
  void CloseSection() override;

 private:
  HWND window = nullptr;
  ScopedKernelHandle section;
};
