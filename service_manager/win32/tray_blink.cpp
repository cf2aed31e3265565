// Tray blink on timer 2.
#include "tray_blink.h"

#include "program_art.h"
#include "resource.h"
#include "timers.h"

namespace {

constexpr UINT kBlinkMilliseconds = 1000;

}  // namespace

TrayBlink::TrayBlink(Dialog& window, TrayIcon& trayIcon, HICON runningIcon, HICON stoppedIcon)
    : window(window),
      trayIcon(trayIcon),
      runningIcon(runningIcon),
      stoppedIcon(stoppedIcon),
      noticePicture(LoadProgramIcon(IDI_BLINK_NOTICE, IconSize::Small)),
      quietPicture(LoadProgramIcon(IDI_BLINK_QUIET, IconSize::Small)) {}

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
