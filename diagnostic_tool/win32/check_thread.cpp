// The check thread's body.
#include "check_thread.h"

#include <process.h>

#include "product_settings.h"
#include "win32_port_owner.h"
#include "win32_registry.h"
#include "win32_service_control.h"
#include "win32_service_facts.h"
#include "wininet_session.h"

namespace {

// Runs one check on a thread of its own, which builds its ports as locals and reports through the
// event queue. StartCheckThread passes a heap-allocated shared_ptr, and the thread's unique_ptr
// frees it on return.
unsigned __stdcall RunCheckThread(void* argument) {
  std::unique_ptr<std::shared_ptr<CheckEventQueue>> events(
      static_cast<std::shared_ptr<CheckEventQueue>*>(argument));
  // An exception leaving a thread procedure would terminate the process. Finished() stands after
  // the block so that it follows success and failure alike.
  try {
    Win32Registry registry;
    ProductSettings settings(registry, ToolConstants());
    Win32ServiceControl services;
    Win32Internet internet;
    Win32PortOwner portOwners;
    Win32ServiceFacts serviceFacts;
    RunChecks(**events, {settings, services, internet, portOwners, serviceFacts});
  } catch (...) {
    // A failure ends the check silently; the page is told it has ended.
  }
  (*events)->Finished();
  return 0;
}

}  // namespace

ScopedKernelHandle StartCheckThread(std::shared_ptr<CheckEventQueue> events) {
  auto* argument = new std::shared_ptr<CheckEventQueue>(std::move(events));
  const std::uintptr_t thread = _beginthreadex(nullptr, 0, &RunCheckThread, argument, 0, nullptr);
  // Without a thread, the argument still belongs to this function.
  if (thread == 0) delete argument;
  return ScopedKernelHandle(reinterpret_cast<HANDLE>(thread));
}
