// The toolbar's messages and the form windows, for the main window.
#include "page_capture.h"

#include "dialog.h"
#include "dlg_web_page.h"
#include "messages.h"
#include "server_session.h"
#include "timers.h"

namespace {

constexpr UINT kCloseDelayMs = 100;

static_assert(WM_PAGE_AUTOSAVE == static_cast<UINT>(ToolbarMessage::PageAutosave));
static_assert(WM_PAGE_OPEN == static_cast<UINT>(ToolbarMessage::PageOpen));
static_assert(WM_OPEN_ADD_RECORD == static_cast<UINT>(ToolbarMessage::OpenAddRecord));
static_assert(WM_SESSION_REFRESH == static_cast<UINT>(ToolbarMessage::SessionRefresh));
static_assert(WM_SESSION_CLEAR == static_cast<UINT>(ToolbarMessage::SessionClear));

// The system's own text for `error`, in the user's language (language 0:
// the thread's, then the user's, then the system's), without its line end.
// A code the system has no text for still gets a text that names it.
std::string SystemErrorText(DWORD error) {
  char* message = nullptr;
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
  std::string text = length && message ? std::string(message, length) : std::string();
  if (message) LocalFree(message);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.empty()) text = "错误代码 " + std::to_string(error);
  return text;
}

}  // namespace

PageCapture::PageCapture(Dialog& window, const ProductSettings& settings, InternetPort& internet,
                         CRecordSubmitter& submitter, CaptureWindowLink& link, NoticeFunction showTrayNotice,
                         std::function<void()> sessionHandedOver)
    : window(window),
      settings(settings),
      internet(internet),
      submitter(submitter),
      link(link),
      showTrayNotice(std::move(showTrayNotice)),
      sessionHandedOver(std::move(sessionHandedOver)) {}

bool PageCapture::OnMessage(UINT message, WPARAM wParam, LRESULT* result) {
  switch (message) {
    case WM_PAGE_AUTOSAVE:
    case WM_PAGE_OPEN:
    case WM_OPEN_ADD_RECORD:
    case WM_SESSION_REFRESH:
    case WM_SESSION_CLEAR:
      // The sender number is the toolbar's signed int, whatever WPARAM's width.
      *result = channel.OnToolbarMessage(static_cast<ToolbarMessage>(message),
                                         static_cast<int>(static_cast<INT_PTR>(wParam)));
      return true;
    case WM_SHOW_CAPTURE_WINDOW:
      // Only a page that the submission worker handed over opens a window.
      if (auto fields = link.TakePendingFields())
        forms.ShowWebPageWindow(fields->pendingUrl, fields->pendingTitle, fields->pendingContent);
      *result = 0;
      return true;
    default:
      return false;
  }
}

void PageCapture::OnCloseTimer() {
  window.KillTimer(kTimerClosingWindow);
  forms.DestroyClosingWindows();
}

void PageCapture::AnswerToolbar() {
  // Outside a message sent by another thread this does nothing.
  ReplyMessage(kToolbarMessageResult);
}

void PageCapture::ShowMissingBlockError(std::uint32_t error) {
  window.ShowMessageBox(SystemErrorText(error), window.Caption(), MB_OK);
}

void PageCapture::ApplySessionCookie(const std::string& cookies) {
  ::ApplySessionCookie(internet, settings, cookies, submitter.sessionId);
  sessionHandedOver();
}

void PageCapture::ClearSession() { ::ClearSession(internet, settings, submitter.sessionId); }

void PageCapture::SavePageAutomatically(std::string pageText) {
  submitter.SavePageAutomatically(std::move(pageText), &link);
}

void PageCapture::LookUpDefaultForm(std::string pageText) { submitter.LookUpDefaultForm(std::move(pageText)); }

std::unique_ptr<FormWindow> PageCapture::CreateFormWindow() {
  auto created = std::make_unique<CDlgWebPage>(forms, showTrayNotice);
  if (!created->CreateHidden()) return nullptr;
  return created;
}

std::string PageCapture::PageAddress(FormPageKind page) {
  return SessionBearingUrl(settings, page == FormPageKind::WebPageEntry ? kEntryPagePath : kAddRecordPagePath,
                           submitter.sessionId);
}

void PageCapture::StartCloseTimer() { window.SetTimer(kTimerClosingWindow, kCloseDelayMs); }
