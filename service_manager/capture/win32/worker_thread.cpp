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
  try {
    static_cast<std::function<void()>*>(argument)->operator()();
  } catch (...) {
    // Nothing may leave a thread procedure: it would end the program.
  }
  return 0;
}

// Waits for `thread` until `deadline` (GetTickCount64), handling only the
// messages sent to the waiting thread; posted ones stay queued for the loop.
bool WaitHandlingSentMessages(HANDLE thread, ULONGLONG deadline, bool bounded) {
  for (;;) {
    DWORD timeout = INFINITE;
    if (bounded) {
      const ULONGLONG now = GetTickCount64();
      timeout = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    }
    const DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, timeout, QS_SENDMESSAGE);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken == WAIT_OBJECT_0 + 1) {
      MSG message;
      PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      continue;
    }
    if (woken == WAIT_TIMEOUT) return false;
    // The wait itself failed: the thread still reads its work, so it must
    // have ended before that goes.
    return WaitForSingleObject(thread, bounded ? timeout : INFINITE) == WAIT_OBJECT_0;
  }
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
  WaitHandlingSentMessages(run->thread.Get(), 0, false);
  run.reset();
}

bool WorkerThread::WaitFor(std::chrono::milliseconds bound) {
  if (!run) return true;
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(bound.count() > 0 ? bound.count() : 0);
  if (!WaitHandlingSentMessages(run->thread.Get(), deadline, true)) return false;
  run.reset();
  return true;
}
