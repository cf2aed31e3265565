// Service panel: state display and the start and stop flows' worker.
#include "service_panel.h"

#include "messages.h"
#include "program_art.h"
#include "resource.h"

namespace {

// A status picture at the window's scale, laid over the dialog's face: an
// opaque bitmap, which the picture control shows as it is, without a copy.
ScopedBitmap LoadStatusPicture(HWND window, int id, int doubledId) {
  const std::optional<ArtImage> art = LoadArtForDpi(id, doubledId, WindowDpi(window));
  if (!art) return ScopedBitmap();
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const std::uint32_t background = (static_cast<std::uint32_t>(GetRValue(face)) << 16) |
                                   (static_cast<std::uint32_t>(GetGValue(face)) << 8) | GetBValue(face);
  return MakeOpaqueDibSection(art->width, art->height, ComposeOver(*art, background));
}

}  // namespace

ServicePanel::ServicePanel(Dialog& window, ServiceControlPort& services, HICON runningIcon, HICON stoppedIcon,
                           Hooks hooks)
    : window(window),
      services(services),
      elevatedCopy(window),
      runningIcon(runningIcon),
      stoppedIcon(stoppedIcon),
      hooks(std::move(hooks)) {}

ServicePanel::~ServicePanel() { Detach(); }

void ServicePanel::Attach() {
  startButton.Attach(window.Handle(), IDC_START_SERVICE);
  stopButton.Attach(window.Handle(), IDC_STOP_SERVICE);
  startButton.SetBitmap(IDB_START_BUTTON, IDB_START_BUTTON_2X);
  stopButton.SetBitmap(IDB_STOP_BUTTON, IDB_STOP_BUTTON_2X);
  // Unelevated, a start or stop may need the elevated copy and its prompt.
  const bool shield = !ProcessIsElevated();
  startButton.SetShield(shield);
  stopButton.SetShield(shield);
  runningPicture = LoadStatusPicture(window.Handle(), IDB_RUNNING_PICTURE, IDB_RUNNING_PICTURE_2X);
  stoppedPicture = LoadStatusPicture(window.Handle(), IDB_STOPPED_PICTURE, IDB_STOPPED_PICTURE_2X);
  std::lock_guard<std::mutex> lock(mutex);
  postTo = window.Handle();
}

void ServicePanel::OnColoursChanged() {
  // The pictures hold the old face colour: composed again, and the one shown
  // handed to the control before the bitmap it shows now goes.
  ScopedBitmap running = LoadStatusPicture(window.Handle(), IDB_RUNNING_PICTURE, IDB_RUNNING_PICTURE_2X);
  ScopedBitmap stopped = LoadStatusPicture(window.Handle(), IDB_STOPPED_PICTURE, IDB_STOPPED_PICTURE_2X);
  if (shownPicture != StatusPicture::Unchanged) {
    HBITMAP picture = shownPicture == StatusPicture::Running ? running.Get() : stopped.Get();
    SendDlgItemMessageA(window.Handle(), IDC_STATUS_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(picture));
  }
  runningPicture = std::move(running);
  stoppedPicture = std::move(stopped);
}

void ServicePanel::Detach() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    cancelled = true;
    postTo = nullptr;
  }
  cancelSignal.notify_all();
  if (worker.joinable()) worker.join();
}

void ServicePanel::ShowServiceState(int code) {
  const auto display = ServiceDisplayFor(code);
  if (!display) return;
  window.EnableItem(IDC_START_SERVICE, display->startEnabled);
  window.EnableItem(IDC_START_MARK, display->startEnabled);
  window.EnableItem(IDC_STOP_SERVICE, display->stopEnabled);
  window.EnableItem(IDC_STOP_MARK, display->stopEnabled);
  window.SetItemText(IDC_STATUS_TEXT, hooks.productName() + display->statusSuffix);
  ShowWindow(window.Item(IDC_STATUS_TEXT), SW_SHOW);
  if (display->picture != StatusPicture::Unchanged) {
    shownPicture = display->picture;
    HBITMAP picture = display->picture == StatusPicture::Running ? runningPicture.Get() : stoppedPicture.Get();
    SendDlgItemMessageA(window.Handle(), IDC_STATUS_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(picture));
  }
  SendMessageA(window.Handle(), WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(display->runningIcon ? runningIcon : stoppedIcon));
  hooks.updateTrayStatus(display->runningIcon);
}

void ServicePanel::ShowQueriedState() {
  if (FlowUnderWay()) return;
  ShowServiceState(services.QueryServiceRunning(hooks.readServiceName()) ? kServiceRunning : kServiceStopped);
}

void ServicePanel::OnStartService() { RunFlow(&RunStartFlow); }

void ServicePanel::OnStopService() { RunFlow(&RunStopFlow); }

void ServicePanel::RunFlow(void (*flow)(ServiceControlPort&, ElevatedCopyPort&, const ServiceFlowHooks&)) {
  // The buttons are disabled while a flow waits; a command sent by another
  // program meanwhile is ignored.
  if (FlowUnderWay()) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!postTo) return;
    cancelled = false;
    flowEnded = false;
  }
  worker = std::thread([this, flow] {
    const ServiceFlowHooks flowHooks{hooks.readServiceName, [this](int code) { PostState(code); },
                                     [this](int milliseconds) { return WaitUnlessCancelled(milliseconds); }};
    try {
      flow(services, elevatedCopy, flowHooks);
    } catch (...) {
      // Out of memory: the flow ends; the next poll shows the service's state.
    }
    std::lock_guard<std::mutex> lock(mutex);
    flowEnded = true;
    if (postTo) PostMessageA(postTo, WM_SERVICE_FLOW_STATE, 0, 0);
  });
}

void ServicePanel::PostState(int code) {
  std::lock_guard<std::mutex> lock(mutex);
  states.push_back(code);
  if (postTo) PostMessageA(postTo, WM_SERVICE_FLOW_STATE, 0, 0);
}

bool ServicePanel::WaitUnlessCancelled(int milliseconds) {
  std::unique_lock<std::mutex> lock(mutex);
  return !cancelSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return cancelled; });
}

void ServicePanel::ShowFlowStates() {
  std::deque<int> reached;
  bool ended = false;
  {
    std::lock_guard<std::mutex> lock(mutex);
    reached.swap(states);
    ended = flowEnded;
  }
  for (int code : reached) ShowServiceState(code);
  if (ended && worker.joinable()) worker.join();
}
