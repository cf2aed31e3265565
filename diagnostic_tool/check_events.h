// The check thread's way to the check page: what the check asks of the page
// is queued here and the page is told by a notification (a posted window
// message); the page takes the events on its own thread. Once the page is
// gone (Detach), events are dropped and nobody is notified, so a check that
// outlives its window never touches it.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "checks.h"

struct CheckEvent {
  enum class Kind { Line, StartAnimation, StopAnimation, Finished };
  Kind kind;
  std::string text;  // the line, or the animation's file

  bool operator==(const CheckEvent&) const = default;
};

class CheckEventQueue final : public CheckPage {
 public:
  // `notify` runs after each event while attached, under the queue's lock: it
  // must only post, never wait for the page.
  explicit CheckEventQueue(std::function<void()> notify) : notify(std::move(notify)) {}

  void AppendCheckLine(const std::string& text) override { Push({CheckEvent::Kind::Line, text}); }
  void StartBusyAnimation(const std::string& gifPath) override {
    Push({CheckEvent::Kind::StartAnimation, gifPath});
  }
  void StopBusyAnimation() override { Push({CheckEvent::Kind::StopAnimation, {}}); }
  // The check thread is done.
  void Finished() { Push({CheckEvent::Kind::Finished, {}}); }

  // The page is going: from now on events are dropped.
  void Detach();
  // The events queued so far, oldest first.
  std::vector<CheckEvent> TakeAll();

 private:
  void Push(CheckEvent event);

  std::mutex mutex;
  std::function<void()> notify;
  bool attached = true;
  std::vector<CheckEvent> events;
};
