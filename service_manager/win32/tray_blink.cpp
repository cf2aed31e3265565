// Tray blink on timer 2.
#include "tray_blink.h"

#include "resource.h"
#include "timers.h"

namespace {

constexpr UINT kBlinkMilliseconds = 1000;

ScopedIcon LoadSmallIcon(int id) {
  return ScopedIcon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                  LR_DEFAULTCOLOR)));
}

}  // namespace

TrayBlink::TrayBlink(Dialog& window, TrayIcon& trayIcon, HICON runningIcon, HICON stoppedIcon)
    : window(window),
      trayIcon(trayIcon),
      runningIcon(runningIcon),
      stoppedIcon(stoppedIcon),
      noticePicture(LoadSmallIcon(IDI_BLINK_NOTICE)),
      quietPicture(LoadSmallIcon(IDI_BLINK_QUIET)) {}

void TrayBlink::Start() {
  sequence.Start();
  window.SetTimer(kTimerTrayBlink, kBlinkMilliseconds);
}

// One picture a tick rather than both with short sleeps in between: the
// window thread never sleeps.
void TrayBlink::Tick() {
  trayIcon.SetIcon(Picture(sequence.Tick()));
  if (!sequence.Blinking()) window.KillTimer(kTimerTrayBlink);
}

HICON TrayBlink::Picture(TrayPicture picture) const {
  switch (picture) {
    case TrayPicture::BlinkNotice:
      return noticePicture.Get();
    case TrayPicture::BlinkQuiet:
      return quietPicture.Get();
    case TrayPicture::Stopped:
      return stoppedIcon;
    case TrayPicture::Running:
      break;
  }
  return runningIcon;
}
