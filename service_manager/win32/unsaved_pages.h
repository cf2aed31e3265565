// Captured pages not yet saved when the program or the session ends, and
// the pages kept from an earlier run: the main window hands this object the
// end-of-session messages, the retry timer and the events that make waiting
// pages worth another try. The decisions are the portable SessionEndPages'
// and ResumedPageRetry's; this moves the messages, the shutdown block reason
// and the timer.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "capture_owner.h"
#include "dialog.h"
#include "record_submitter.h"
#include "resumed_page_retry.h"
#include "session_end_pages.h"

class UnsavedPages {
 public:
  using NoticeFunction =
      std::function<void(const std::string& message, const std::string& title, const std::string& encodingFlag)>;

  // Everything given must outlive this object; `window` is the main window,
  // the owner of the retry timer.
  UnsavedPages(Dialog& window, CRecordSubmitter& submitter, CaptureOwner& owner, NoticeFunction showTrayNotice);

  // At start: the pages of the spool are queued again, with a notice, and
  // the minute retry starts.
  void ResumeAtStart();
  // WM_QUERYENDSESSION and WM_ENDSESSION; false for any other message.
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A normal exit: spooled at once, then a short bounded wait. True when
  // the worker has ended, so that the submitter can go.
  bool FinishAtExit() { return sessionEnd.FinishAtExit(); }

  // What makes waiting pages worth another try.
  void OnSessionHandedOver() { retry.SessionHandedOver(); }
  void OnServiceSeen(bool running) { retry.ServiceSeen(running); }
  void OnRetryTimer();

 private:
  void StartRetryTimer();

  Dialog& window;
  CRecordSubmitter& submitter;
  CaptureOwner& owner;
  NoticeFunction showTrayNotice;
  SessionEndPages sessionEnd;
  ResumedPageRetry retry;
  bool blocking = false;  // a shutdown block reason is set
};
