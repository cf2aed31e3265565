// The worker that runs one start or stop flow of the service buttons off the
// window thread, and lets the window go without waiting for it: a flow may
// sit in the elevation prompt or wait on the elevated copy for a minute.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "elevated_copy_port.h"
#include "service_control_port.h"
#include "service_flows.h"

// How long the window, when it goes, waits for a flow that was told to end.
inline constexpr std::chrono::milliseconds kServiceFlowAbandonBound{1000};

class ServiceFlowWorker {
 public:
  using Flow = void (*)(ServiceControlPort&, ElevatedCopyPort&, const ServiceFlowHooks&);

  // `notify` is called on the worker whenever a state was reached or the
  // flow ended; the window then calls TakeStates. Never after Abandon.
  explicit ServiceFlowWorker(std::function<void()> notify);
  // Abandons a flow under way.
  ~ServiceFlowWorker();
  ServiceFlowWorker(const ServiceFlowWorker&) = delete;
  ServiceFlowWorker& operator=(const ServiceFlowWorker&) = delete;

  // Runs `flow` for the service `serviceName` (read by the caller, so that
  // the worker reads nothing of the window's). The worker shares the ports,
  // so they live as long as it does even after the window went. False, with
  // nothing run, while a flow is under way, after Abandon, or when no thread
  // could be started.
  bool Start(Flow flow, std::shared_ptr<ServiceControlPort> services,
             std::shared_ptr<ElevatedCopyPort> elevation, std::string serviceName);

  // True from Start until TakeStates has seen the flow end.
  bool UnderWay() const;

  // The display states reached since the last call, oldest first. Once the
  // flow has ended, its worker is joined and UnderWay turns false.
  std::deque<int> TakeStates();

  // Tells the flow to end: its waits end at once and it shows nothing more.
  // Waits at most `bound` for the worker; a worker still inside a call that
  // cannot be cut short (the elevation prompt, the wait on the copy) is left
  // to finish on its own with the state it shares, never touching what this
  // object or its caller owned. Nothing can be started afterwards.
  void Abandon(std::chrono::milliseconds bound = kServiceFlowAbandonBound);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared;
  bool underWay = false;
};
