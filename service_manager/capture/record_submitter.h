// Automatic saving of captured pages as records of the user's default form
// over the web application's REST service, on a worker thread, with the
// hand-over to the form-filling window when the save cannot be made.
#pragma once

#include <chrono>
#include <deque>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "capture_owner.h"
#include "captured_page.h"
#include "form_lookup.h"
#include "http_client.h"
#include "internet_port.h"
#include "page_spool.h"
#include "product_settings.h"
#include "worker_thread.h"

// The hint shown when an automatic save finds no default form.
extern const char kNoDefaultFormHint[];

// What the default-form lookup found for one page.
struct PageSave {
  std::string formId;
  std::string spaceId;
  std::string formUrl;
  PageFieldNames fields;
};

class CRecordSubmitter {
 public:
  // `internet`, `settings` and `spool` must outlive the submitter. Without a
  // spool no page is kept across the end of the program.
  CRecordSubmitter(InternetPort& internet, const ProductSettings& settings, PageSpool* spool = nullptr);
  // Waits until the worker has ended (on Windows handling the messages sent
  // to the waiting thread, so a blocking hand-over cannot hang it). Call
  // FinishSaves first to bound that wait.
  ~CRecordSubmitter();
  CRecordSubmitter(const CRecordSubmitter&) = delete;
  CRecordSubmitter& operator=(const CRecordSubmitter&) = delete;

  // The automatic save of a captured page block (mode, URL, title, content;
  // ANSI code page) for `owner`, with the current `sessionId`. Queued at
  // once; the worker looks up the default form, shows "正在处理" (or the hint
  // when there is none, and drops the page), looks the form up afresh and
  // posts the record or hands the page over.
  void SavePageAutomatically(std::string block, CaptureOwner* owner);

  // The lookup that only primes the default form for a page the toolbar
  // opened: the worker asks the same two requests and shows nothing.
  void LookUpDefaultForm(std::string block);

  // The pages of the spool, kept by an earlier run: queued by their files
  // alone, each read when the worker comes to it. A kept page is posted
  // silently; it leaves the spool only once the server has accepted its
  // record and is never handed to the form window. While the server does
  // not take it (no default form found: still starting, or no session yet;
  // or the POST failed) it waits for RetryWaitingPages. The number queued.
  std::size_t ResumeSpooledPages(CaptureOwner* owner);

  // Queues the kept pages that wait for the server again. Each is looked up
  // with its own session, then with the browser's current `sessionId` when
  // that differs. Window thread only, like every writer of `sessionId`.
  void RetryWaitingPages();
  // True while kept pages wait for the server.
  bool HasWaitingPages();

  // True while pages wait in the queue or the worker holds one.
  bool HasPendingPages();

  // The end of the session or the program has begun: every page not yet
  // saved (the queued ones, the one the worker holds, the waiting ones) is
  // written to the spool now, and each page queued from now on as it comes.
  // The worker goes on; a page whose record the server accepts leaves the
  // spool, every other one stays there, and no page goes to the form window
  // until ResumeAfterCancelledEnd.
  void SpoolUnsavedPages();

  // Spools as above, then gives the worker up to `bound` before it stops
  // taking pages. True when the worker has ended.
  bool FinishSaves(std::chrono::milliseconds bound);

  // The end did not come (the shutdown was cancelled): the worker takes
  // pages again, failures go to the form window again, and the pages that
  // wait are tried again. Their files stay until the server accepts them.
  void ResumeAfterCancelledEnd();

  // The lookup itself (two GETs, their status codes never looked at): the
  // default form, then its page field. True when both were found, with them
  // in `save`.
  bool PreparePage(const std::string& sessionId, PageSave& save);

  // Written by the window thread's session handling; copied into each page
  // when it is queued.
  std::string sessionId;  // the browser session's JSESSIONID

 private:
  enum class JobKind { Autosave, LookUpOnly, Resumed };
  // What became of one try of a page.
  enum class Outcome {
    Accepted,    // the server took the record
    Refused,     // the server refused it with an error element
    NotTaken,    // the server did not take it now; worth another try
    HandedOver,  // given to the form window
    Settled,     // ended by the rules for new pages (hint, lookup only, error shown)
  };
  enum class PostResult { Accepted, Refused, Failed };

  // One page in the queue.
  struct PageJob {
    JobKind kind = JobKind::Autosave;
    CaptureOwner* owner = nullptr;
    // The texts, guarded by `mutex`: the worker converts or reads them while
    // the window thread may spool them.
    std::mutex mutex;
    std::string sessionId;
    bool converted = false;
    std::string block;  // as received, until converted
    CapturedPage page;  // once converted or read from the spool
    // Guarded by the submitter's queueMutex.
    std::string spoolFile;      // the page's file in the spool, once it has one
    std::string retrySession;   // the browser's session when it was queued again
    bool done = false;          // the worker has finished this try
    Outcome outcome = Outcome::Settled;
  };
  using Job = std::shared_ptr<PageJob>;

  void Queue(Job job);
  void StartWorker();
  void SubmitWorker();
  Outcome SubmitPage(const Job& job);
  Outcome SaveNewPage(const Job& job, const CapturedPage& page);
  Outcome SaveKeptPage(const Job& job);
  bool PrepareKeptPage(const Job& job, PageSave& save);
  PostResult PostRecord(CaptureOwner* owner, const CapturedPage& page, const PageSave& save);
  Outcome HandOverToWindow(const Job& job, const CapturedPage& page);
  bool CheckErrorReply(CaptureOwner* to, const std::string& reply, bool show);
  void ReportFailure(CaptureOwner* to, const std::string& text, const std::string& title,
                     const std::string& encodingFlag);
  void Finished(const Job& job, Outcome outcome);
  void KeepInSpool(const Job& job);
  bool HasSpoolFile(const Job& job);
  bool Closing();
  bool LoadKeptPage(PageJob& job);
  static void Convert(PageJob& job);
  static const CapturedPage& ConvertedPage(PageJob& job);
  std::string HttpGet(const std::string& url);

  const ProductSettings& settings;
  PageSpool* spool;
  // Both threads use the one client; a request and its status go together.
  std::mutex httpMutex;
  CHttpClient http;

  std::mutex queueMutex;
  std::deque<Job> queue;
  Job current;               // the page the worker holds
  std::vector<Job> waiting;  // kept pages the server did not take yet
  bool workerRunning = false;
  bool closing = false;  // the end has begun: pages are spooled, none goes to the form window
  bool stopped = false;  // the end's time is up: the worker takes no more pages
  WorkerThread worker;   // last: it goes first, waiting for the worker
};
