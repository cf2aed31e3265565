// The record submitter: default-form lookup, the page queue and its worker,
// the POST of the record, failures and the hand-over.
#include "record_submitter.h"

#include <exception>

#include "record_entry.h"
#include "server_session.h"
#include "text_conversion.h"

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

bool CRecordSubmitter::SavePageAutomatically(std::string block, CaptureOwner* pageOwner) {
  pageText = std::move(block);
  owner = pageOwner;
  if (!PreparePage()) return false;
  StartWorker();
  return true;
}

bool CRecordSubmitter::PreparePage() {
  prepared = PageSave{};
  prepared.page = ConvertCapturedPage(std::move(pageText));
  pageText.clear();
  prepared.sessionId = sessionId;
  prepared.owner = owner;
  return LookUpDefaultForm(prepared);
}

// The status codes of both requests are never looked at: only their texts decide.
bool CRecordSubmitter::LookUpDefaultForm(PageSave& save) {
  const std::optional<DefaultForm> form =
      FindDefaultForm(HttpGet(SessionBearingUrl(settings, kEntryPagePath, save.sessionId)));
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

void CRecordSubmitter::StartWorker() {
  std::unique_lock<std::mutex> lock(queueMutex);
  queue.push_back(std::move(prepared));
  prepared = PageSave{};
  if (workerRunning) return;  // the running worker takes it next
  workerRunning = true;
  lock.unlock();
  // Without a thread the save runs here, so that the page is not lost.
  if (!worker.Start([this] { SubmitWorker(); })) SubmitWorker();
}

void CRecordSubmitter::SubmitWorker() {
  for (;;) {
    PageSave save;
    {
      std::lock_guard<std::mutex> lock(queueMutex);
      if (queue.empty()) {
        workerRunning = false;
        return;
      }
      save = std::move(queue.front());
      queue.pop_front();
    }
    SubmitPage(save);
  }
}

void CRecordSubmitter::SubmitPage(PageSave& save) {
  try {
    // A fresh lookup on the worker: the default form may have changed.
    if (!LookUpDefaultForm(save)) {
      HandOverToWindow(save);
      return;
    }
    if (settings.GetAppSetting("showdlg") != "1" || save.page.mode == "1")
      PostRecord(save);
    else
      HandOverToWindow(save);
  } catch (const std::exception& failure) {
    std::string text = TruncateToBytes(failure.what(), kExceptionTextLimit);
    Gb18030ToUtf8(text);
    ReportFailure(save.owner, text, "错误", "0");
  }
}

bool CRecordSubmitter::PostRecord(PageSave& save) {
  std::string reply;
  std::int32_t status = 0;
  {
    std::lock_guard<std::mutex> lock(httpMutex);
    http.m_strPostData = BuildEntryXml(save.formId, save.fields, save.page);
    reply = http.HttpPost(RecordCreationUrl(save.formUrl));
    status = http.m_nStatusCode;
    std::string().swap(http.m_strPostData);  // a large body is not kept until the next page
  }
  if (status < 400 && !reply.empty()) {
    if (CheckErrorReply(save.owner, reply, true)) return false;
    Notice(save.owner, save.page.title, "保存成功", "0");
    return true;
  }
  Notice(save.owner, reply, "错误", "0");
  HandOverToWindow(save);
  return false;
}

void CRecordSubmitter::HandOverToWindow(const PageSave& save) {
  if (!save.owner) return;
  PendingFields fields{save.page.url, save.page.title, save.page.content};
  Utf8ToGb18030(fields.pendingUrl);
  Utf8ToGb18030(fields.pendingTitle);
  Utf8ToGb18030(fields.pendingContent);
  save.owner->HandOver(std::move(fields));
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
