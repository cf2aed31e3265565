// The toolbar messages: reading the block and what each message does.
#include "toolbar_channel.h"

#include "capture_block.h"

long ToolbarChannel::OnToolbarMessage(ToolbarMessage message, int sender) {
  // A failure inside the handling (no memory for a huge block or reply) ends
  // it silently; the toolbar gets its answer all the same.
  try {
    HandleToolbarMessage(message, sender);
  } catch (...) {
  }
  return kToolbarMessageResult;
}

void ToolbarChannel::HandleToolbarMessage(ToolbarMessage message, int sender) {
  if (message == ToolbarMessage::SessionClear) {
    OnSessionClear(sender);
    return;
  }
  std::string text;
  std::uint32_t error = 0;
  const bool read = memory.ReadSection(CaptureBlockName(sender), text, error);
  // The block is copied: the toolbar may go on while we act on it.
  host.AnswerToolbar();
  if (!read) {
    host.ShowMissingBlockError(error);
    return;
  }
  switch (message) {
    case ToolbarMessage::PageAutosave:
      OnPageAutosave(sender, std::move(text));
      break;
    case ToolbarMessage::PageOpen:
      OnPageOpen(sender, std::move(text));
      break;
    case ToolbarMessage::OpenAddRecord:
      host.ApplySessionCookie(text);
      forms.OpenAddRecordWindow();
      break;
    case ToolbarMessage::SessionRefresh:
      host.ApplySessionCookie(text);
      forms.PreloadFormWindows();
      break;
    default:
      break;
  }
}

bool ToolbarChannel::WindowMode(const std::string& mode) const {
  return settings.GetAppSetting("showdlg") == "1" && mode == "0";
}

void ToolbarChannel::OnPageAutosave(int sender, std::string text) {
  const PageBlock block = SplitPageBlock(text);
  const bool windowMode = WindowMode(block.mode);
  // A sender that has a window keeps using it, whatever the preferences say.
  if (FormWindow* window = forms.SenderWindow(sender)) {
    window->ShowFormWindow(true);
    window->Page().SetPageTexts(block.url, block.title, block.rest);
    window->Page().RefillOnNewData();
    return;
  }
  if (windowMode) return;
  // The worker looks the default form up and tells what it found.
  host.SavePageAutomatically(std::move(text));
}

void ToolbarChannel::OnPageOpen(int sender, std::string text) {
  const PageBlock block = SplitPageBlock(text);
  host.ApplySessionCookie(CookieField(block.rest));
  if (WindowMode(block.mode)) {
    forms.RegisterSenderWindow(forms.ShowWebPageWindow(block.url, block.title, ""), sender);
  } else {
    // Only primes the lookup, on the worker; the answer is not used.
    host.LookUpDefaultForm(std::move(text));
  }
}

void ToolbarChannel::OnSessionClear(int sender) {
  std::uint32_t error = 0;
  const bool exists = memory.SectionExists(CaptureBlockName(sender), error);
  host.AnswerToolbar();
  if (!exists) {
    host.ShowMissingBlockError(error);
    return;
  }
  host.ClearSession();
}
