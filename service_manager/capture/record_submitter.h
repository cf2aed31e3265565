// Automatic saving of captured pages as records of the user's default form
// over the web application's REST service, on a worker thread, with the
// hand-over to the form-filling window when the save cannot be made.
#pragma once

#include <deque>
#include <mutex>
#include <string>

#include "capture_owner.h"
#include "captured_page.h"
#include "form_lookup.h"
#include "http_client.h"
#include "internet_port.h"
#include "product_settings.h"
#include "worker_thread.h"

// Everything the save of one page works on. Each page queued for the worker
// has its own, so a page arriving meanwhile changes nothing of another.
struct PageSave {
  CapturedPage page;
  std::string sessionId;
  CaptureOwner* owner = nullptr;
  // What the default-form lookup found.
  std::string formId;
  std::string spaceId;
  std::string formUrl;
  PageFieldNames fields;
};

class CRecordSubmitter {
 public:
  // `internet` and `settings` must outlive the submitter.
  CRecordSubmitter(InternetPort& internet, const ProductSettings& settings);
  // Shutdown finishes the saves the user started: waits until the worker has
  // saved the pages queued so far (on Windows handling the messages sent to
  // the waiting thread, so a blocking hand-over cannot hang it). A page that
  // fails then is dropped if the owner's window is already gone.
  ~CRecordSubmitter();
  CRecordSubmitter(const CRecordSubmitter&) = delete;
  CRecordSubmitter& operator=(const CRecordSubmitter&) = delete;

  // The automatic save of a captured page block (mode, URL, title, content;
  // ANSI code page) for `owner`: PreparePage on the calling thread, then,
  // when the default form and its page field were found, StartWorker. True
  // when the save was started; false when the lookup failed and nothing was
  // started (the caller tells the user).
  bool SavePageAutomatically(std::string block, CaptureOwner* owner);

  // Converts `pageText` into `prepared.page` (the text is consumed) and looks
  // up the default form and its page field with `sessionId`, on the calling
  // thread. True when both were found.
  bool PreparePage();

  // Queues the prepared page, with its session id and owner, for the worker
  // and starts the worker when none runs. One page is saved at a time, in
  // the order the pages came.
  void StartWorker();

  // Filled by the toolbar handlers before PreparePage.
  std::string pageText;
  CaptureOwner* owner = nullptr;
  std::string sessionId;  // the browser session's JSESSIONID
  // What the last PreparePage on the window thread made of the page; moved
  // to the queue by StartWorker.
  PageSave prepared;

 private:
  bool LookUpDefaultForm(PageSave& save);
  std::string HttpGet(const std::string& url);
  void SubmitWorker();
  void SubmitPage(PageSave& save);
  bool PostRecord(PageSave& save);
  void HandOverToWindow(const PageSave& save);
  bool CheckErrorReply(CaptureOwner* to, const std::string& reply, bool show);
  void ReportFailure(CaptureOwner* to, const std::string& text, const std::string& title,
                     const std::string& encodingFlag);

  const ProductSettings& settings;
  // Both threads use the one client; a request and its status go together.
  std::mutex httpMutex;
  CHttpClient http;

  std::mutex queueMutex;
  std::deque<PageSave> queue;
  bool workerRunning = false;
  WorkerThread worker;  // last: it goes first, waiting for the worker
};
