// The tray icon's blink after a notice: timer 2 alternates two pictures of
// our own for six ticks. The icon stays on the second picture until the next
// status poll sets the state icon again.
#pragma once

#include "dialog.h"
#include "scoped_handle.h"
#include "tray_icon.h"

class TrayBlink {
 public:
  TrayBlink(Dialog& window, TrayIcon& trayIcon);

  // Every notice: five more ticks after this one, a tick a second.
  void Start();
  // Timer 2.
  void Tick();
  int Counter() const { return blinkCounter; }

 private:
  Dialog& window;
  TrayIcon& trayIcon;
  ScopedIcon noticePicture;
  ScopedIcon quietPicture;
  int blinkCounter = 0;
};
