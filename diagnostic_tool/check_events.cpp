// The locked queue between the check thread and the check page.
#include "check_events.h"

void CheckEventQueue::Push(CheckEvent event) {
  std::lock_guard lock(mutex);
  if (!attached) return;
  events.push_back(std::move(event));
  notify();
}

void CheckEventQueue::Detach() {
  std::lock_guard lock(mutex);
  attached = false;
  events.clear();
}

std::vector<CheckEvent> CheckEventQueue::TakeAll() {
  std::lock_guard lock(mutex);
  return std::exchange(events, {});
}
