// The toolbar channel's sending end on the real system.
#include "win32_channel_sender.h"

#include <cstring>

namespace {

// The service manager copies the block and answers at once, before it acts
// on the page, so an answer takes milliseconds. Five seconds cover a window
// thread busy with something else (a service start waits on it with sleeps);
// a window that hangs is given up on at once (SMTO_ABORTIFHUNG).
constexpr UINT kSendTimeoutMs = 5000;

}  // namespace

bool Win32ChannelSender::FindServiceManagerWindow(const std::string& title) {
  // The main window is a dialog ("#32770"): no other kind of window that
  // happens to carry the title is sent the channel's messages.
  window = FindWindowA("#32770", title.c_str());
  return window != nullptr;
}

SectionResult Win32ChannelSender::CreateSection(const std::string& name, std::string_view block,
                                                std::uint32_t& error) {
  const unsigned long long size = block.size() + 1ull;
  SetLastError(ERROR_SUCCESS);  // what tells an existing section from a new one
  ScopedKernelHandle created(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                                static_cast<DWORD>(size >> 32), static_cast<DWORD>(size),
                                                name.c_str()));
  if (!created.IsValid()) {
    error = GetLastError();
    return SectionResult::Failed;
  }
  // Someone else's section: closing our handle leaves it as it was.
  if (GetLastError() == ERROR_ALREADY_EXISTS) return SectionResult::AlreadyExists;
  ScopedMappedView view(MapViewOfFile(created.Get(), FILE_MAP_WRITE, 0, 0, static_cast<SIZE_T>(size)));
  if (!view.IsValid()) {
    error = GetLastError();
    return SectionResult::Failed;
  }
  auto* bytes = static_cast<char*>(view.Get());
  std::memcpy(bytes, block.data(), block.size());
  bytes[block.size()] = '\0';
  section = std::move(created);
  return SectionResult::Created;
}

SendResult Win32ChannelSender::SendToWindow(unsigned message, std::int32_t sender, long long& result,
                                            std::uint32_t& error) {
  DWORD_PTR answer = 0;
  // The receiver reads the sender back as a signed int, whatever WPARAM's width.
  const WPARAM wParam = static_cast<WPARAM>(static_cast<INT_PTR>(sender));
  SetLastError(ERROR_SUCCESS);
  if (SendMessageTimeoutA(window, message, wParam, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kSendTimeoutMs, &answer)) {
    result = static_cast<LRESULT>(answer);
    return SendResult::Answered;
  }
  error = GetLastError();
  switch (error) {
    case ERROR_SUCCESS:  // a hung window gives up without an error code
    case ERROR_TIMEOUT:
      return SendResult::TimedOut;
    case ERROR_INVALID_WINDOW_HANDLE:
      return SendResult::NoWindow;
    case ERROR_ACCESS_DENIED:
      return SendResult::Refused;
    default:
      return SendResult::Failed;
  }
}

void Win32ChannelSender::CloseSection() { section.Reset(); }
