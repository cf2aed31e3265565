// The service part of the main window: start and stop buttons, status text,
// picture and the state icons, and the start and stop flows. A flow runs on
// a worker that waits for the service and posts each display state to the
// window, so the window keeps answering while the service starts or stops.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "bitmap_button.h"
#include "dialog.h"
#include "elevated_copy.h"
#include "scoped_handle.h"
#include "service_control_port.h"
#include "service_display.h"
#include "service_flows.h"

class ServicePanel {
 public:
  struct Hooks {
    std::function<std::string()> readServiceName;      // afresh for every operation
    std::function<std::string()> productName;          // start of every status text
    std::function<void(bool running)> updateTrayStatus;
  };

  // `runningIcon` and `stoppedIcon` are the window's small icons; the window
  // owns them and outlives the panel's use of them.
  ServicePanel(Dialog& window, ServiceControlPort& services, HICON runningIcon, HICON stoppedIcon, Hooks hooks);
  // Cancels a waiting flow and waits for its worker.
  ~ServicePanel();
  ServicePanel(const ServicePanel&) = delete;
  ServicePanel& operator=(const ServicePanel&) = delete;

  // At window initialisation: the kit buttons with their images, the pictures.
  void Attach();
  // Before the window goes: a waiting flow ends without showing more.
  void Detach();
  // The system's colours or visual style changed: the status pictures are
  // composed again over the new face (the kit buttons redraw themselves).
  void OnColoursChanged();

  void ShowServiceState(int code);
  // Show handler and status poll: running or stopped as the service reports.
  // Nothing while a start or stop is under way: its own states are shown.
  void ShowQueriedState();
  bool FlowUnderWay() const { return worker.joinable(); }

  void OnStartService();
  void OnStopService();
  // WM_SERVICE_FLOW_STATE: shows the states the flow reached.
  void ShowFlowStates();

 private:
  void RunFlow(void (*flow)(ServiceControlPort&, ElevatedCopyPort&, const ServiceFlowHooks&));
  void PostState(int code);
  bool WaitUnlessCancelled(int milliseconds);

  Dialog& window;
  ServiceControlPort& services;
  Win32ElevatedCopy elevatedCopy;  // for a start or stop the user may not make
  HICON runningIcon;
  HICON stoppedIcon;
  Hooks hooks;
  BitmapButton startButton;
  BitmapButton stopButton;
  ScopedBitmap runningPicture;
  ScopedBitmap stoppedPicture;
  StatusPicture shownPicture = StatusPicture::Unchanged;

  std::thread worker;
  std::mutex mutex;  // guards everything below
  std::condition_variable cancelSignal;
  bool cancelled = false;
  bool flowEnded = false;
  std::deque<int> states;
  HWND postTo = nullptr;
};
