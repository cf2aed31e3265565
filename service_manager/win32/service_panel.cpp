// Service panel: state display and the start and stop flows' worker.
#include "service_panel.h"

#include "elevated_copy.h"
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

ServicePanel::ServicePanel(Dialog& window, std::shared_ptr<ServiceControlPort> services, HICON runningIcon,
                           HICON stoppedIcon, Hooks hooks)
    : window(window),
      services(std::move(services)),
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
  // A message posted to a window that has gone meanwhile is dropped.
  flows = std::make_unique<ServiceFlowWorker>(
      [handle = window.Handle()] { PostMessageA(handle, WM_SERVICE_FLOW_STATE, 0, 0); });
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
  if (flows) flows->Abandon();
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
  ShowServiceState(services->QueryServiceRunning(hooks.readServiceName()) ? kServiceRunning : kServiceStopped);
}

void ServicePanel::OnStartService() { RunFlow(&RunStartFlow); }

void ServicePanel::OnStopService() { RunFlow(&RunStopFlow); }

void ServicePanel::RunFlow(ServiceFlowWorker::Flow flow) {
  // The buttons are disabled while a flow waits; a command sent by another
  // program meanwhile is ignored.
  if (!flows || FlowUnderWay()) return;
  // The name is read here, so the worker needs nothing of the window's.
  flows->Start(flow, services, std::make_shared<Win32ElevatedCopy>(window.Handle()), hooks.readServiceName());
}

void ServicePanel::ShowFlowStates() {
  if (!flows) return;
  for (int code : flows->TakeStates()) ShowServiceState(code);
}
