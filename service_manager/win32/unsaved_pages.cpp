// The pages at the end of the session and the retry of kept pages, for the
// main window: WM_QUERYENDSESSION, WM_ENDSESSION, ShutdownBlockReasonCreate
// and the minute timer.
#include "unsaved_pages.h"

#include <utility>

#include "timers.h"

namespace {

const wchar_t kBlockReason[] = L"正在保存网页…";

}  // namespace

UnsavedPages::UnsavedPages(Dialog& window, CRecordSubmitter& submitter, CaptureOwner& owner,
                           NoticeFunction showTrayNotice)
    : window(window),
      submitter(submitter),
      owner(owner),
      showTrayNotice(std::move(showTrayNotice)),
      sessionEnd(submitter),
      retry([&submitter] { submitter.RetryWaitingPages(); }) {}

void UnsavedPages::ResumeAtStart() {
  const std::size_t count = submitter.ResumeSpooledPages(&owner);
  if (count == 0) return;
  showTrayNotice("上次退出时未保存的" + std::to_string(count) + "个网页正在重新保存", "正在处理", "1");
  StartRetryTimer();
}

bool UnsavedPages::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_QUERYENDSESSION:
      // Every unsaved page is on the disk before this returns: the session
      // may end the program at any moment after it. While the worker still
      // saves, the user is told why the program needs a moment.
      if (sessionEnd.QueryEnd() && !blocking)
        blocking = ShutdownBlockReasonCreate(window.Handle(), kBlockReason) != FALSE;
      *result = TRUE;
      return true;
    case WM_ENDSESSION: {
      // Ending: the bounded wait handles sent messages meanwhile. The Restart
      // Manager (an installer's update) asks the program to close: it ends
      // with its pages spooled, and is started again afterwards. Not ending:
      // saving goes on, waiting pages are tried again at once.
      const bool closeApp = (lParam & ENDSESSION_CLOSEAPP) != 0;
      const bool exitNow = sessionEnd.End(wParam != FALSE, closeApp);
      if (blocking) ShutdownBlockReasonDestroy(window.Handle());
      blocking = false;
      if (!wParam) StartRetryTimer();
      if (exitNow) PostQuitMessage(0);
      *result = 0;
      return true;
    }
    default:
      return false;
  }
}

void UnsavedPages::OnRetryTimer() {
  retry.MinutePassed();
  if (!retry.MinuteTimerNeeded()) window.KillTimer(kTimerPageRetry);
}

void UnsavedPages::StartRetryTimer() {
  retry.PagesWaiting();
  window.SetTimer(kTimerPageRetry, kPageRetryMilliseconds);
}
