// The extraction thread's body.
#include "extraction_thread.h"

#include <process.h>

#include "product_settings.h"
#include "win32_registry.h"

namespace {

// Carries one extraction from the page to its thread. StartExtractionThread moves path, report and
// status into this heap object, and RunExtractionThread owns it until it returns, handing the
// outcome over through the status.
struct ExtractionWork {
  std::string archivePath;
  ReportBuilder report;
  std::shared_ptr<ExtractionStatus> status;
};

unsigned __stdcall RunExtractionThread(void* argument) {
  std::unique_ptr<ExtractionWork> work(static_cast<ExtractionWork*>(argument));
  bool extracted = false;
  try {
    Win32Registry registry;
    ProductSettings settings(registry, ToolConstants());
    // The raw status pointer stays valid because the work holds a shared_ptr, even after the page
    // resets its own.
    extracted = ExtractLogs(settings, *SystemLogFiles(), work->archivePath, work->report,
                            work->status.get());
  } catch (...) {
    // A failure ends the extraction as a failure; the page is told it has ended.
    extracted = false;
  }
  // Must stay last: on seeing the finished status, the page waits for this thread without a time
  // limit.
  work->status->Finish(extracted);
  return 0;
}

}  // namespace

ScopedKernelHandle StartExtractionThread(std::string archivePath, ReportBuilder report,
                                         std::shared_ptr<ExtractionStatus> status) {
  auto* work = new ExtractionWork{std::move(archivePath), std::move(report), std::move(status)};
  const std::uintptr_t thread =
      _beginthreadex(nullptr, 0, &RunExtractionThread, work, 0, nullptr);
  if (thread == 0) delete work;
  return ScopedKernelHandle(reinterpret_cast<HANDLE>(thread));
}
