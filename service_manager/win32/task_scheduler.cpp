// The Task Scheduler through ITaskService: the root folder, its tasks, and
// one on-demand task registered to run as the local system account.
#include "task_scheduler.h"

#include <windows.h>
#include <oleauto.h>
#include <taskschd.h>

#include <utility>

#include "com_ptr.h"
#include "scheduled_task_xml.h"

namespace {

// COM for the calling thread, whichever apartment it already has: a thread
// that joined one of another kind can still make these calls.
class ComForThisThread {
 public:
  ComForThisThread() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    initialised = SUCCEEDED(result);
    usable = initialised || result == RPC_E_CHANGED_MODE;
  }
  ~ComForThisThread() {
    if (initialised) CoUninitialize();
  }
  ComForThisThread(const ComForThisThread&) = delete;
  ComForThisThread& operator=(const ComForThisThread&) = delete;
  bool Usable() const { return usable; }

 private:
  bool initialised = false;
  bool usable = false;
};

class WideBstr {
 public:
  explicit WideBstr(const std::u16string& text)
      : text(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()))) {}
  ~WideBstr() { SysFreeString(text); }
  WideBstr(const WideBstr&) = delete;
  WideBstr& operator=(const WideBstr&) = delete;
  BSTR Get() const { return text; }

 private:
  BSTR text;
};

// A variant that holds nothing, and one that holds a text (which it frees).
class Variant {
 public:
  Variant() { VariantInit(&value); }
  explicit Variant(const std::u16string& text) : Variant() {
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
  }
  ~Variant() { VariantClear(&value); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  const VARIANT& Get() const { return value; }

 private:
  VARIANT value;
};

bool IsAbsent(HRESULT result) {
  return result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
}

// The scheduler of this machine, connected as the calling account, and its
// root folder, where the task lives; COM stays set up for the thread while
// they are held.
class ConnectedScheduler {
 public:
  ConnectedScheduler() { connected = com.Usable() && Connect(); }
  ConnectedScheduler(const ConnectedScheduler&) = delete;
  ConnectedScheduler& operator=(const ConnectedScheduler&) = delete;

  // False when COM or the scheduler cannot be reached.
  bool Connected() const { return connected; }
  ITaskFolder* Root() const { return root.Get(); }

  // The task of that name in the root folder.
  HRESULT GetTask(const std::u16string& name, ComPtr<IRegisteredTask>& task) const {
    const WideBstr taskName(name);
    return root->GetTask(taskName.Get(), task.Receive());
  }

 private:
  bool Connect() {
    if (FAILED(CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                reinterpret_cast<void**>(service.Receive()))))
      return false;
    const Variant none;
    if (FAILED(service->Connect(none.Get(), none.Get(), none.Get(), none.Get()))) return false;
    const WideBstr rootName(u"\\");
    return SUCCEEDED(service->GetFolder(rootName.Get(), root.Receive())) && root;
  }

  const ComForThisThread com;  // first in, last out: the pointers go before COM does
  ComPtr<ITaskService> service;
  ComPtr<ITaskFolder> root;
  bool connected = false;
};

}  // namespace

TaskAnswer Win32TaskScheduler::RegisterTask(const ScheduledTask& task) {
  const ConnectedScheduler scheduler;
  if (!scheduler.Connected()) return TaskAnswer::Failed;
  const WideBstr name(task.name);
  const WideBstr xml(ScheduledTaskXml(task));
  // The local system account, named as the system knows it in every
  // language, as a service account: no password.
  const Variant user(u"SYSTEM");
  const Variant none;
  const Variant accessControl(task.accessControl);
  ComPtr<IRegisteredTask> registered;
  const HRESULT result = scheduler.Root()->RegisterTask(name.Get(), xml.Get(), TASK_CREATE_OR_UPDATE, user.Get(),
                                                        none.Get(), TASK_LOGON_SERVICE_ACCOUNT, accessControl.Get(),
                                                        registered.Receive());
  return SUCCEEDED(result) ? TaskAnswer::Done : TaskAnswer::Failed;
}

TaskAnswer Win32TaskScheduler::RunTask(const std::u16string& name) {
  const ConnectedScheduler scheduler;
  if (!scheduler.Connected()) return TaskAnswer::Failed;
  ComPtr<IRegisteredTask> task;
  const HRESULT found = scheduler.GetTask(name, task);
  if (IsAbsent(found)) return TaskAnswer::Absent;
  if (FAILED(found) || !task) return TaskAnswer::Failed;
  const Variant noParameters;
  ComPtr<IRunningTask> running;
  return SUCCEEDED(task->Run(noParameters.Get(), running.Receive())) ? TaskAnswer::Done : TaskAnswer::Failed;
}

TaskAnswer Win32TaskScheduler::RemoveTask(const std::u16string& name) {
  const ConnectedScheduler scheduler;
  if (!scheduler.Connected()) return TaskAnswer::Failed;
  const WideBstr taskName(name);
  const HRESULT result = scheduler.Root()->DeleteTask(taskName.Get(), 0);
  if (IsAbsent(result)) return TaskAnswer::Absent;
  return SUCCEEDED(result) ? TaskAnswer::Done : TaskAnswer::Failed;
}

TaskAnswer Win32TaskScheduler::FindTask(const std::u16string& name) {
  const ConnectedScheduler scheduler;
  if (!scheduler.Connected()) return TaskAnswer::Failed;
  ComPtr<IRegisteredTask> task;
  const HRESULT found = scheduler.GetTask(name, task);
  // A task this account may not read is, for it, no task.
  if (IsAbsent(found) || found == E_ACCESSDENIED) return TaskAnswer::Absent;
  return SUCCEEDED(found) && task ? TaskAnswer::Done : TaskAnswer::Failed;
}
