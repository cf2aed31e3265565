// The pictures of the tray blink, tick by tick.
#include "tray_blink_sequence.h"

TrayPicture TrayBlinkSequence::Tick() {
  if (blinkCounter <= 0) {
    blinkCounter = -1;
    return StatePicture();
  }
  return blinkCounter-- % 2 != 0 ? TrayPicture::BlinkNotice : TrayPicture::BlinkQuiet;
}
