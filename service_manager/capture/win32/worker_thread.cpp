// The submission worker's thread on Windows: _beginthreadex, and a wait that
// keeps handling sent messages, because the worker may be blocked in its
// send of WM_SHOW_CAPTURE_WINDOW to a window of the waiting thread.
#include "../worker_thread.h"

#include <windows.h>
#include <process.h>

#include "scoped_handle.h"

struct WorkerThread::Run {
  std::function<void()> work;
  ScopedKernelHandle thread;
};

namespace {

unsigned __stdcall RunWork(void* argument) {
  static_cast<std::function<void()>*>(argument)->operator()();
  return 0;
}

}  // namespace

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() { Wait(); }

bool WorkerThread::Start(std::function<void()> work) {
  Wait();
  auto next = std::make_unique<Run>();
  next->work = std::move(work);
  const std::uintptr_t thread = _beginthreadex(nullptr, 0, RunWork, &next->work, 0, nullptr);
  if (thread == 0) return false;
  next->thread = ScopedKernelHandle(reinterpret_cast<HANDLE>(thread));
  run = std::move(next);
  return true;
}

void WorkerThread::Wait() {
  if (!run) return;
  HANDLE thread = run->thread.Get();
  DWORD woken;
  while ((woken = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE)) ==
         WAIT_OBJECT_0 + 1) {
    // Handles the sent messages only; posted ones stay queued for the loop.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  // The thread still reads its work: it must have ended before that goes.
  if (woken == WAIT_FAILED) WaitForSingleObject(thread, INFINITE);
  run.reset();
}
