// The toolbar messages: reading the block and what each message does.
#include "toolbar_channel.h"

#include "capture_block.h"

const char kNoDefaultFormHint[] =
    "没有指定保存的表单，请先点击浏览器中Vellumo工具条的保存网页功能手动保存一次，"
    "自动保存将直接保存到上次保存过的默认表单中。";

std::string CaptureBlockName(int sender) { return "LarksparMenoShare" + std::to_string(sender); }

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
  if (!memory.ReadSection(CaptureBlockName(sender), text, error)) {
    host.ShowMissingBlockError(error);
    return;
  }
  switch (message) {
    case ToolbarMessage::PageAutosave:
      OnPageAutosave(sender, text);
      break;
    case ToolbarMessage::PageOpen:
      OnPageOpen(sender, text);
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

void ToolbarChannel::OnPageAutosave(int sender, const std::string& text) {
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
  if (host.PreparePage(text)) {
    host.StartWorker();
    host.ShowTrayNotice(block.title, "正在处理", "1");
  } else {
    host.ShowTrayNotice(kNoDefaultFormHint, "错误", "1");
  }
}

void ToolbarChannel::OnPageOpen(int sender, const std::string& text) {
  const PageBlock block = SplitPageBlock(text);
  host.ApplySessionCookie(CookieField(block.rest));
  if (WindowMode(block.mode)) {
    forms.RegisterSenderWindow(forms.ShowWebPageWindow(block.url, block.title, ""), sender);
  } else {
    // Only primes the submitter's fields; the answer is not used.
    host.PreparePage(text);
  }
}

void ToolbarChannel::OnSessionClear(int sender) {
  std::uint32_t error = 0;
  if (!memory.SectionExists(CaptureBlockName(sender), error)) {
    host.ShowMissingBlockError(error);
    return;
  }
  host.ClearSession();
}
