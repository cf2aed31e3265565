// The captured pages at the end of the session or of the program. Windows
// ends a program a few seconds after it has asked it to close, and the user's
// "shut down anyway" does the same at once, so every page not yet saved is
// written to the spool first, before anything waits. The worker then gets a
// short time to save what it can; each page whose record the server accepts
// leaves the spool. A session end that does not happen gives the submitter
// back its normal work.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "record_submitter.h"

class SessionEndPages {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // How long the worker may go on once the end has begun: well within the
  // few seconds Windows gives a program after asking it to close.
  static constexpr std::chrono::milliseconds kSaveBound{3000};

  // `submitter` must outlive this object.
  explicit SessionEndPages(CRecordSubmitter& submitter, Clock clock = std::chrono::steady_clock::now);

  // The session may end (WM_QUERYENDSESSION): the pages are spooled now and
  // the bound starts. True while pages are still being saved, so that the
  // user can be told why the program needs a moment.
  bool QueryEnd();

  // WM_ENDSESSION. When the session ends (`ending`), the worker gets what is
  // left of the bound, then takes no more pages; true when the program is to
  // end now rather than wait to be ended (`closeApp`: the Restart Manager
  // asks it to close, as an installer's update does). When it does not end,
  // saving goes on as before; false.
  bool End(bool ending, bool closeApp);

  // A normal exit: spooled at once, then what is left of the bound (all of
  // it unless an end has already begun). True when the worker has ended.
  bool FinishAtExit();

 private:
  std::chrono::milliseconds TimeLeft();

  CRecordSubmitter& submitter;
  Clock clock;
  std::optional<std::chrono::steady_clock::time_point> deadline;  // set while an end is under way
};
