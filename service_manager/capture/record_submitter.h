// Automatic saving of captured pages as records of the user's default form
// over the web application's REST service, on a worker thread, with the
// hand-over to the form-filling window when the save cannot be made.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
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
  // `internet` and `settings` must outlive the submitter.
  CRecordSubmitter(InternetPort& internet, const ProductSettings& settings);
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

  // Pages kept from an earlier run: queued for the fresh lookup and the
  // POST; one that cannot be saved goes to the form window (it is never
  // dropped for a missing default form). `forget` is called with a page's
  // spool file once the page is saved or handed over.
  void ResumePages(std::vector<SpooledPage> pages, CaptureOwner* owner,
                   std::function<void(const std::string& spoolFile)> forget);

  // True while pages wait in the queue or the worker holds one.
  bool HasPendingPages();

  // The end of the program or the session: gives the queue up to `bound` to
  // be saved, then stops the worker taking pages and returns every page not
  // saved: the queued ones, the one the worker still holds (it may yet reach
  // the server: better twice than lost) and the ones it would have handed to
  // the form window meanwhile. Later pages are refused. True in `ended` when
  // the worker has ended.
  std::vector<SpooledPage> FinishSaves(std::chrono::milliseconds bound, bool& ended);

  // The lookup itself (two GETs, their status codes never looked at): the
  // default form, then its page field. True when both were found, with them
  // in `save`.
  bool PreparePage(const std::string& sessionId, PageSave& save);

  // Written by the window thread's session handling; copied into each page
  // when it is queued.
  std::string sessionId;  // the browser session's JSESSIONID

 private:
  enum class JobKind { Autosave, LookUpOnly, Resumed };
  // One page in the queue. Its text is converted by the worker in place;
  // `mutex` keeps FinishSaves from reading it meanwhile.
  struct PageJob {
    JobKind kind = JobKind::Autosave;
    std::string sessionId;
    CaptureOwner* owner = nullptr;
    std::string spoolFile;  // where a resumed page is kept, until it is done
    std::mutex mutex;
    bool converted = false;
    std::string block;  // as received, until converted
    CapturedPage page;  // once converted
    bool done = false;  // the worker has finished with it (queueMutex)
    bool kept = false;  // kept for the spool instead of the form window (queueMutex)
  };
  using Job = std::shared_ptr<PageJob>;

  void Queue(Job job);
  void StartWorker();
  void SubmitWorker();
  void SubmitPage(const Job& job);
  void SavePage(const Job& job, const CapturedPage& page);
  bool PostRecord(const Job& job, const CapturedPage& page, const PageSave& save);
  void HandOverToWindow(const Job& job, const CapturedPage& page);
  bool CheckErrorReply(CaptureOwner* to, const std::string& reply, bool show);
  void ReportFailure(CaptureOwner* to, const std::string& text, const std::string& title,
                     const std::string& encodingFlag);
  void Finished(const Job& job);
  static const CapturedPage& ConvertedPage(PageJob& job);
  static SpooledPage Unsaved(PageJob& job);
  std::string HttpGet(const std::string& url);

  const ProductSettings& settings;
  // Both threads use the one client; a request and its status go together.
  std::mutex httpMutex;
  CHttpClient http;

  std::mutex queueMutex;
  std::deque<Job> queue;
  Job current;                    // the page the worker holds
  std::vector<Job> keptAtClosing;  // would have gone to the form window while closing
  bool workerRunning = false;
  bool closing = false;  // FinishSaves has begun: no page goes to the form window
  bool stopped = false;  // FinishSaves has taken the pages: the worker takes no more
  std::function<void(const std::string&)> forgetSpooled;
  WorkerThread worker;  // last: it goes first, waiting for the worker
};
