// The service part of the main window: start and stop buttons, status text,
// picture and the state icons, and the start and stop flows. A flow runs on
// a worker that waits for the service and posts each display state to the
// window, so the window keeps answering while the service starts or stops,
// and the window can go while the worker still waits for the elevation.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "bitmap_button.h"
#include "dialog.h"
#include "scoped_handle.h"
#include "service_control_port.h"
#include "service_display.h"
#include "service_flow_worker.h"

class ServicePanel {
 public:
  struct Hooks {
    std::function<std::string()> readServiceName;      // afresh for every operation
    std::function<std::string()> productName;          // start of every status text
    std::function<void(bool running)> updateTrayStatus;
  };

  // `runningIcon` and `stoppedIcon` are the window's small icons; the window
  // owns them and outlives the panel's use of them.
  // `services` is shared with the flows' worker, which may outlive the panel.
  ServicePanel(Dialog& window, std::shared_ptr<ServiceControlPort> services, HICON runningIcon,
               HICON stoppedIcon, Hooks hooks);
  // Detaches.
  ~ServicePanel();
  ServicePanel(const ServicePanel&) = delete;
  ServicePanel& operator=(const ServicePanel&) = delete;

  // At window initialisation: the kit buttons with their images, the pictures.
  void Attach();
  // Before the window goes: a flow under way ends without showing more. Its
  // worker is waited for at most a second; one that still waits for the
  // elevation prompt or the elevated copy is left to end on its own (the
  // copy makes its one request all the same).
  void Detach();
  // The system's colours or visual style changed: the status pictures are
  // composed again over the new face (the kit buttons redraw themselves).
  void OnColoursChanged();

  void ShowServiceState(int code);
  // Show handler and status poll: running or stopped as the service reports.
  // Nothing while a start or stop is under way: its own states are shown.
  void ShowQueriedState();
  bool FlowUnderWay() const { return flows && flows->UnderWay(); }

  void OnStartService();
  void OnStopService();
  // WM_SERVICE_FLOW_STATE: shows the states the flow reached.
  void ShowFlowStates();

 private:
  void RunFlow(ServiceFlowWorker::Flow flow);

  Dialog& window;
  std::shared_ptr<ServiceControlPort> services;
  HICON runningIcon;
  HICON stoppedIcon;
  Hooks hooks;
  BitmapButton startButton;
  BitmapButton stopButton;
  ScopedBitmap runningPicture;
  ScopedBitmap stoppedPicture;
  StatusPicture shownPicture = StatusPicture::Unchanged;

  // Made once the window exists: it posts WM_SERVICE_FLOW_STATE to it.
  std::unique_ptr<ServiceFlowWorker> flows;
};
