// The record submitter: the page queue and its worker, the default-form
// lookup, the POST of the record, failures, the hand-over and the end.
#include "record_submitter.h"

#include <exception>
#include <utility>

#include "record_entry.h"
#include "server_session.h"
#include "text_conversion.h"

const char kNoDefaultFormHint[] =
    "没有指定保存的表单，请先点击浏览器中Vellumo工具条的保存网页功能手动保存一次，"
    "自动保存将直接保存到上次保存过的默认表单中。";

namespace {

// What the error text of an exception is cut to, in bytes.
constexpr std::size_t kExceptionTextLimit = 1023;

void Notice(CaptureOwner* owner, const std::string& message, const std::string& title,
            const std::string& encodingFlag) {
  if (owner) owner->ShowTrayNotice(message, title, encodingFlag);
}

}  // namespace

CRecordSubmitter::CRecordSubmitter(InternetPort& internet, const ProductSettings& settings, PageSpool* spool)
    : settings(settings), spool(spool), http(internet, settings) {}

CRecordSubmitter::~CRecordSubmitter() { worker.Wait(); }

void CRecordSubmitter::SavePageAutomatically(std::string block, CaptureOwner* owner) {
  auto job = std::make_shared<PageJob>();
  job->kind = JobKind::Autosave;
  job->sessionId = sessionId;
  job->owner = owner;
  job->block = std::move(block);
  Queue(std::move(job));
}

void CRecordSubmitter::LookUpDefaultForm(std::string block) {
  auto job = std::make_shared<PageJob>();
  job->kind = JobKind::LookUpOnly;
  job->sessionId = sessionId;
  job->block = std::move(block);
  Queue(std::move(job));
}

std::size_t CRecordSubmitter::ResumeSpooledPages(CaptureOwner* owner) {
  if (!spool) return 0;
  const std::vector<std::string> files = spool->Files();
  for (const std::string& file : files) {
    auto job = std::make_shared<PageJob>();
    job->kind = JobKind::Resumed;
    job->owner = owner;
    job->spoolFile = file;
    job->retrySession = sessionId;
    Queue(std::move(job));
  }
  return files.size();
}

void CRecordSubmitter::RetryWaitingPages() {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (stopped) return;
    for (const Job& job : waiting) {
      job->done = false;
      job->retrySession = sessionId;
      queue.push_back(job);
    }
    waiting.clear();
    if (queue.empty() || workerRunning) return;
    workerRunning = true;
  }
  StartWorker();
}

bool CRecordSubmitter::HasWaitingPages() {
  std::lock_guard<std::mutex> lock(queueMutex);
  return !waiting.empty();
}

void CRecordSubmitter::Queue(Job job) {
  // Once the end has begun a page goes to the spool before anything else:
  // the program may be ended at any moment.
  if (Closing()) KeepInSpool(job);
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    queue.push_back(std::move(job));
    if (workerRunning || stopped) return;  // the running worker takes it next, or the end keeps it
    workerRunning = true;
  }
  StartWorker();
}

void CRecordSubmitter::StartWorker() {
  if (worker.Start([this] { SubmitWorker(); })) return;
  // No thread: the pages stay queued for the next page's try, or for the
  // spool at the end, and the user learns that nothing is being saved.
  CaptureOwner* owner = nullptr;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    workerRunning = false;
    for (const Job& job : queue)
      if (job->owner) owner = job->owner;
  }
  Notice(owner, "无法启动保存网页的线程，网页将在下次保存时重试。", "错误", "1");
}

void CRecordSubmitter::SubmitWorker() {
  for (;;) {
    Job job;
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      current.reset();
      if (queue.empty() || stopped) {
        workerRunning = false;
        return;
      }
      job = queue.front();
      current = job;
      queue.pop_front();
    }
    Finished(job, SubmitPage(job));
  }
}

void CRecordSubmitter::Convert(PageJob& job) {
  if (job.converted) return;
  job.page = ConvertCapturedPage(std::move(job.block));
  job.block = std::string();
  job.converted = true;
}

const CapturedPage& CRecordSubmitter::ConvertedPage(PageJob& job) {
  std::lock_guard<std::mutex> lock(job.mutex);
  Convert(job);
  return job.page;
}

CRecordSubmitter::Outcome CRecordSubmitter::SubmitPage(const Job& job) {
  CaptureOwner* owner = job->owner;
  try {
    // A page with a file in the spool is saved by the rules for kept pages,
    // so that it leaves the spool only once its record is accepted.
    if (job->kind == JobKind::Resumed || HasSpoolFile(job)) return SaveKeptPage(job);
    const CapturedPage& page = ConvertedPage(*job);
    if (job->kind == JobKind::LookUpOnly) {
      PageSave save;
      PreparePage(job->sessionId, save);  // only primes the lookup; the answer is not used
      return Outcome::Settled;
    }
    PageSave save;
    if (!PreparePage(job->sessionId, save)) {
      // While the program ends the page is kept instead: the server may be
      // going down with the session.
      if (Closing()) return Outcome::NotTaken;
      Notice(owner, kNoDefaultFormHint, "错误", "1");
      return Outcome::Settled;
    }
    Notice(owner, page.title, "正在处理", "0");
    return SaveNewPage(job, page);
  } catch (const std::exception& failure) {
    std::string text = TruncateToBytes(failure.what(), kExceptionTextLimit);
    Gb18030ToUtf8(text);
    ReportFailure(owner, text, "错误", "0");
  } catch (...) {
    // Nothing to tell; the worker goes on with the next page.
  }
  return Outcome::NotTaken;
}

CRecordSubmitter::Outcome CRecordSubmitter::SaveNewPage(const Job& job, const CapturedPage& page) {
  // A fresh lookup: the default form may have changed since the page came.
  PageSave save;
  if (!PreparePage(job->sessionId, save)) return HandOverToWindow(job, page);
  if (settings.GetAppSetting("showdlg") == "1" && page.mode != "1") return HandOverToWindow(job, page);
  switch (PostRecord(job->owner, page, save)) {
    case PostResult::Accepted:
      return Outcome::Accepted;
    case PostResult::Refused:
      return Outcome::Refused;
    case PostResult::Failed:
      break;
  }
  return HandOverToWindow(job, page);
}

// A kept page was queued for an automatic save, so it is posted whatever
// the window preference says now, and never handed to the form window: at
// logon the server is often still starting, and a window the user closes
// would lose the page for good.
CRecordSubmitter::Outcome CRecordSubmitter::SaveKeptPage(const Job& job) {
  if (!LoadKeptPage(*job)) return Outcome::Settled;  // an unreadable file stays where it is
  const CapturedPage& page = job->page;
  PageSave save;
  if (!PrepareKeptPage(job, save)) return Outcome::NotTaken;
  switch (PostRecord(job->owner, page, save)) {
    case PostResult::Accepted:
      return Outcome::Accepted;
    case PostResult::Refused:
      return Outcome::Refused;
    case PostResult::Failed:
      break;
  }
  return Outcome::NotTaken;
}

bool CRecordSubmitter::LoadKeptPage(PageJob& job) {
  std::string file;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    file = job.spoolFile;
  }
  std::lock_guard<std::mutex> lock(job.mutex);
  if (job.converted || !job.block.empty()) {
    Convert(job);
    return true;
  }
  SpooledPage kept;
  if (!spool || !spool->Read(file, kept)) return false;
  job.page = std::move(kept.page);
  job.sessionId = std::move(kept.sessionId);
  job.converted = true;
  return true;
}

bool CRecordSubmitter::PrepareKeptPage(const Job& job, PageSave& save) {
  if (PreparePage(job->sessionId, save)) return true;
  // The page's own session may have ended with the server; a session that
  // the browser handed over since is the same user's.
  std::string browserSession;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    browserSession = job->retrySession;
  }
  return !browserSession.empty() && browserSession != job->sessionId && PreparePage(browserSession, save);
}

// The status codes of both requests are never looked at: only their texts decide.
bool CRecordSubmitter::PreparePage(const std::string& session, PageSave& save) {
  const std::optional<DefaultForm> form =
      FindDefaultForm(HttpGet(SessionBearingUrl(settings, kEntryPagePath, session)));
  if (!form) return false;
  const std::string formUrl = FormUrl(settings.ReadWebpageConfig("path1"), *form);
  const std::optional<PageFieldNames> fields = FindPageField(HttpGet(formUrl));
  if (!fields) return false;
  save.formId = form->formId;
  save.spaceId = form->spaceId;
  save.formUrl = formUrl;
  save.fields = *fields;
  return true;
}

std::string CRecordSubmitter::HttpGet(const std::string& url) {
  std::lock_guard<std::mutex> lock(httpMutex);
  return http.HttpGet(url, "");
}

CRecordSubmitter::PostResult CRecordSubmitter::PostRecord(CaptureOwner* owner, const CapturedPage& page,
                                                          const PageSave& save) {
  std::string reply;
  std::int32_t status = 0;
  bool systemText = false;
  {
    std::lock_guard<std::mutex> lock(httpMutex);
    http.m_strPostData = BuildEntryXml(save.formId, save.fields, page);
    reply = http.HttpPost(RecordCreationUrl(save.formUrl));
    status = http.m_nStatusCode;
    systemText = http.PostGaveSystemText();
    std::string().swap(http.m_strPostData);  // a large body is not kept until the next page
  }
  if (status < 400 && !reply.empty()) {
    if (CheckErrorReply(owner, reply, true)) return PostResult::Refused;
    Notice(owner, page.title, "保存成功", "0");
    return PostResult::Accepted;
  }
  // The system's own error text is narrow text already: converting it as
  // UTF-8 would garble every character outside ASCII.
  Notice(owner, reply, "错误", systemText ? "1" : "0");
  return PostResult::Failed;
}

CRecordSubmitter::Outcome CRecordSubmitter::HandOverToWindow(const Job& job, const CapturedPage& page) {
  // The window is about to go with the program: the page is kept instead.
  if (Closing()) return Outcome::NotTaken;
  if (!job->owner) return Outcome::Settled;
  PendingFields fields{page.url, page.title, ContentInUtf8(page)};
  Utf8ToGb18030(fields.pendingUrl);
  Utf8ToGb18030(fields.pendingTitle);
  Utf8ToGb18030(fields.pendingContent);
  job->owner->HandOver(std::move(fields));
  return Outcome::HandedOver;
}

bool CRecordSubmitter::CheckErrorReply(CaptureOwner* to, const std::string& reply, bool show) {
  const std::optional<std::string> info = FindErrorInfo(reply);
  if (!info) return false;
  if (show) Notice(to, *info, "错误", "0");
  return true;
}

void CRecordSubmitter::ReportFailure(CaptureOwner* to, const std::string& text, const std::string& title,
                                     const std::string& encodingFlag) {
  if (CheckErrorReply(to, text, true) && encodingFlag != "1") return;
  Notice(to, text, title, encodingFlag);
}

// What the try means for the page's file in the spool: it goes once the
// record is accepted, or once a new page is in the user's hands in the form
// window (not while the program ends: that window goes with it). Any other
// outcome keeps it; a page the server did not take waits to be tried again.
void CRecordSubmitter::Finished(const Job& job, Outcome outcome) {
  std::string forget;
  bool release = false;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    job->done = true;
    job->outcome = outcome;
    const bool waits = outcome == Outcome::NotTaken && job->kind != JobKind::LookUpOnly;
    if (job->spoolFile.empty()) {
      // Only while the program ends is a new page without a file kept: its
      // file could not be written, so it waits in memory.
      if (waits && closing) waiting.push_back(job);
      return;
    }
    if (outcome == Outcome::Accepted || (outcome == Outcome::HandedOver && !closing)) {
      forget = std::exchange(job->spoolFile, std::string());
    } else if (waits) {
      waiting.push_back(job);
      release = true;
    }
  }
  if (release) {
    // Its file holds it: a waiting page costs no memory until its next try.
    std::lock_guard<std::mutex> lock(job->mutex);
    job->page = CapturedPage();
    job->block = std::string();
    job->converted = false;
  }
  if (!forget.empty() && spool) spool->Forget(forget);
}

bool CRecordSubmitter::HasSpoolFile(const Job& job) {
  std::lock_guard<std::mutex> lock(queueMutex);
  return !job->spoolFile.empty();
}

bool CRecordSubmitter::Closing() {
  std::lock_guard<std::mutex> lock(queueMutex);
  return closing;
}

void CRecordSubmitter::KeepInSpool(const Job& job) {
  if (!spool || job->kind == JobKind::LookUpOnly || HasSpoolFile(job)) return;
  std::string file;
  {
    std::lock_guard<std::mutex> lock(job->mutex);
    Convert(*job);
    file = spool->Keep(job->page, job->sessionId);
  }
  if (file.empty()) return;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    // The worker may have saved the page while it was being written.
    if (!(job->done && job->outcome == Outcome::Accepted)) {
      job->spoolFile = std::move(file);
      return;
    }
  }
  spool->Forget(file);
}

bool CRecordSubmitter::HasPendingPages() {
  std::lock_guard<std::mutex> lock(queueMutex);
  return workerRunning || !queue.empty();
}

void CRecordSubmitter::SpoolUnsavedPages() {
  std::vector<Job> unsaved;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    closing = true;
    if (current && !current->done) unsaved.push_back(current);
    unsaved.insert(unsaved.end(), queue.begin(), queue.end());
    unsaved.insert(unsaved.end(), waiting.begin(), waiting.end());
  }
  for (const Job& job : unsaved) KeepInSpool(job);
}

bool CRecordSubmitter::FinishSaves(std::chrono::milliseconds bound) {
  SpoolUnsavedPages();
  const bool ended = worker.WaitFor(bound);
  std::lock_guard<std::mutex> lock(queueMutex);
  stopped = true;
  return ended;
}

void CRecordSubmitter::ResumeAfterCancelledEnd() {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    closing = false;
    stopped = false;
  }
  RetryWaitingPages();
}
