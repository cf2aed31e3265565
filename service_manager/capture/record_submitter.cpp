// The record submitter: the page queue and its worker, the default-form
// lookup, the POST of the record, failures, the hand-over and the end.
#include "record_submitter.h"

#include <exception>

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

CRecordSubmitter::CRecordSubmitter(InternetPort& internet, const ProductSettings& settings)
    : settings(settings), http(internet, settings) {}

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

void CRecordSubmitter::ResumePages(std::vector<SpooledPage> pages, CaptureOwner* owner,
                                   std::function<void(const std::string& spoolFile)> forget) {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    forgetSpooled = std::move(forget);
  }
  for (SpooledPage& spooled : pages) {
    auto job = std::make_shared<PageJob>();
    job->kind = JobKind::Resumed;
    job->sessionId = std::move(spooled.sessionId);
    job->owner = owner;
    job->spoolFile = std::move(spooled.file);
    job->converted = true;
    job->page = std::move(spooled.page);
    Queue(std::move(job));
  }
}

void CRecordSubmitter::Queue(Job job) {
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (stopped) return;  // the program is ending; pages after the spool are not taken
    queue.push_back(std::move(job));
    if (workerRunning) return;  // the running worker takes it next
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
    SubmitPage(job);
    Finished(job);
  }
}

const CapturedPage& CRecordSubmitter::ConvertedPage(PageJob& job) {
  std::lock_guard<std::mutex> lock(job.mutex);
  if (!job.converted) {
    job.page = ConvertCapturedPage(std::move(job.block));
    job.block = std::string();
    job.converted = true;
  }
  return job.page;
}

void CRecordSubmitter::SubmitPage(const Job& job) {
  CaptureOwner* owner = job->owner;
  try {
    const CapturedPage& page = ConvertedPage(*job);
    switch (job->kind) {
      case JobKind::LookUpOnly: {
        PageSave save;
        PreparePage(job->sessionId, save);  // only primes the lookup; the answer is not used
        return;
      }
      case JobKind::Autosave: {
        PageSave save;
        if (!PreparePage(job->sessionId, save)) {
          Notice(owner, kNoDefaultFormHint, "错误", "1");
          return;
        }
        Notice(owner, page.title, "正在处理", "0");
        break;
      }
      case JobKind::Resumed:
        break;
    }
    SavePage(job, page);
  } catch (const std::exception& failure) {
    std::string text = TruncateToBytes(failure.what(), kExceptionTextLimit);
    Gb18030ToUtf8(text);
    ReportFailure(owner, text, "错误", "0");
  } catch (...) {
    // Nothing to tell; the worker goes on with the next page.
  }
}

void CRecordSubmitter::SavePage(const Job& job, const CapturedPage& page) {
  // A fresh lookup: the default form may have changed since the page came.
  PageSave save;
  if (!PreparePage(job->sessionId, save)) {
    HandOverToWindow(job, page);
    return;
  }
  if (settings.GetAppSetting("showdlg") != "1" || page.mode == "1")
    PostRecord(job, page, save);
  else
    HandOverToWindow(job, page);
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

bool CRecordSubmitter::PostRecord(const Job& job, const CapturedPage& page, const PageSave& save) {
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
    if (CheckErrorReply(job->owner, reply, true)) return false;
    Notice(job->owner, page.title, "保存成功", "0");
    return true;
  }
  // The system's own error text is narrow text already: converting it as
  // UTF-8 would garble every character outside ASCII.
  Notice(job->owner, reply, "错误", systemText ? "1" : "0");
  HandOverToWindow(job, page);
  return false;
}

void CRecordSubmitter::HandOverToWindow(const Job& job, const CapturedPage& page) {
  {
    // The window is about to go with the program: the page is kept instead.
    std::lock_guard<std::mutex> lock(queueMutex);
    if (closing) {
      job->kept = true;
      keptAtClosing.push_back(job);
      return;
    }
  }
  if (!job->owner) return;
  PendingFields fields{page.url, page.title, page.content};
  Utf8ToGb18030(fields.pendingUrl);
  Utf8ToGb18030(fields.pendingTitle);
  Utf8ToGb18030(fields.pendingContent);
  job->owner->HandOver(std::move(fields));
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

// Whatever became of the page (saved, refused, handed over, dropped), its
// spool file goes, unless the page is kept for the spool again.
void CRecordSubmitter::Finished(const Job& job) {
  std::function<void(const std::string&)> forget;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    job->done = true;
    if (job->kept) return;
    forget = forgetSpooled;
  }
  if (forget && !job->spoolFile.empty()) forget(job->spoolFile);
}

SpooledPage CRecordSubmitter::Unsaved(PageJob& job) {
  SpooledPage spooled;
  spooled.page = ConvertedPage(job);
  spooled.sessionId = job.sessionId;
  spooled.file = job.spoolFile;
  return spooled;
}

bool CRecordSubmitter::HasPendingPages() {
  std::lock_guard<std::mutex> lock(queueMutex);
  return workerRunning || !queue.empty();
}

std::vector<SpooledPage> CRecordSubmitter::FinishSaves(std::chrono::milliseconds bound, bool& ended) {
  bool again = false;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    again = stopped;
    closing = true;
  }
  ended = worker.WaitFor(bound);
  if (again) return {};  // the pages were taken by the first call
  std::vector<Job> left;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    stopped = true;
    left.swap(keptAtClosing);
    if (current && !current->done && !current->kept)
      left.push_back(current);
    left.insert(left.end(), queue.begin(), queue.end());
    queue.clear();
  }
  std::vector<SpooledPage> pages;
  for (const Job& job : left)
    if (job->kind != JobKind::LookUpOnly) pages.push_back(Unsaved(*job));
  return pages;
}
