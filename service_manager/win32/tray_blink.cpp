// Tray blink on timer 2.
#include "tray_blink.h"

#include "resource.h"
#include "timers.h"

namespace {

constexpr int kBlinkTicksAfterFirst = 5;
constexpr UINT kBlinkMilliseconds = 1000;

ScopedIcon LoadSmallIcon(int id) {
  return ScopedIcon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                  LR_DEFAULTCOLOR)));
}

}  // namespace

TrayBlink::TrayBlink(Dialog& window, TrayIcon& trayIcon)
    : window(window),
      trayIcon(trayIcon),
      noticePicture(LoadSmallIcon(IDI_BLINK_NOTICE)),
      quietPicture(LoadSmallIcon(IDI_BLINK_QUIET)) {}

void TrayBlink::Start() {
  blinkCounter = kBlinkTicksAfterFirst;
  window.SetTimer(kTimerTrayBlink, kBlinkMilliseconds);
}

// One picture a tick rather than both with short sleeps in between: the
// window thread never sleeps, and the blink still ends on the second picture.
void TrayBlink::Tick() {
  trayIcon.SetIcon(blinkCounter % 2 != 0 ? noticePicture.Get() : quietPicture.Get());
  if (--blinkCounter < 0) window.KillTimer(kTimerTrayBlink);
}
