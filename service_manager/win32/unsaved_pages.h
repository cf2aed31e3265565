// Pages not yet saved when the program or the session ends: the shutdown is
// held with a reason while the queue gets a bounded time, what is left goes
// to the page spool, and the next start queues it again.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "capture_owner.h"
#include "file_system.h"
#include "page_spool.h"
#include "record_submitter.h"
#include "spool_folder.h"

class UnsavedPages {
 public:
  using NoticeFunction =
      std::function<void(const std::string& message, const std::string& title, const std::string& encodingFlag)>;

  // Everything given must outlive this object.
  UnsavedPages(CRecordSubmitter& submitter, CaptureOwner& owner, NoticeFunction showTrayNotice);

  // At start: the pages of the spool are queued again, with a notice.
  void ResumeAtStart();
  // WM_QUERYENDSESSION and WM_ENDSESSION; false for any other message.
  bool OnMessage(HWND window, UINT message, WPARAM wParam, LRESULT* result);
  // A normal exit: the same bounded wait and spool. True when the worker has
  // ended, so that the submitter can go.
  bool FinishAtExit();

 private:
  bool FinishIntoSpool();

  CRecordSubmitter& submitter;
  CaptureOwner& owner;
  NoticeFunction showTrayNotice;
  Win32SpoolFolder folder;
  PageSpool spool{folder, PlatformFileSave()};
  bool blocking = false;  // a shutdown block reason is set
};
