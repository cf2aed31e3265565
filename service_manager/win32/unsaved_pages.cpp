// The pages left at the end: ShutdownBlockReasonCreate, the bounded wait and
// the spool.
#include "unsaved_pages.h"

#include <chrono>

namespace {

// What the queue gets at the end before the rest is spooled: long enough for
// a page or two on a slow link, short enough that Windows does not end the
// program first (it waits for a program with a block reason, within limits).
constexpr std::chrono::milliseconds kFinishBound{15000};

const wchar_t kBlockReason[] = L"正在保存网页…";

}  // namespace

UnsavedPages::UnsavedPages(CRecordSubmitter& submitter, CaptureOwner& owner, NoticeFunction showTrayNotice)
    : submitter(submitter), owner(owner), showTrayNotice(std::move(showTrayNotice)) {}

void UnsavedPages::ResumeAtStart() {
  std::vector<SpooledPage> pages = spool.ReadAll();
  if (pages.empty()) return;
  const std::size_t count = pages.size();
  submitter.ResumePages(std::move(pages), &owner, [this](const std::string& file) { spool.Forget(file); });
  showTrayNotice("上次退出时未保存的" + std::to_string(count) + "个网页正在重新保存", "正在处理", "1");
}

bool UnsavedPages::OnMessage(HWND window, UINT message, WPARAM wParam, LRESULT* result) {
  switch (message) {
    case WM_QUERYENDSESSION:
      // The session may end; while pages wait, the user is told why we need
      // a moment. The wait itself comes with WM_ENDSESSION.
      if (submitter.HasPendingPages()) blocking = ShutdownBlockReasonCreate(window, kBlockReason) != FALSE;
      *result = TRUE;
      return true;
    case WM_ENDSESSION:
      // After this message returns the session may end the program at any
      // moment, so the pages are saved or spooled before it returns.
      if (wParam) FinishIntoSpool();
      if (blocking) ShutdownBlockReasonDestroy(window);
      blocking = false;
      *result = 0;
      return true;
    default:
      return false;
  }
}

bool UnsavedPages::FinishAtExit() { return FinishIntoSpool(); }

bool UnsavedPages::FinishIntoSpool() {
  bool ended = false;
  spool.Keep(submitter.FinishSaves(kFinishBound, ended));
  return ended;
}
