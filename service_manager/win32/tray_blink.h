// The tray icon's blink after a notice: timer 2 shows the pictures that
// TrayBlinkSequence picks, two of our own in turn, and ends on the picture
// of the service's state.
#pragma once

#include "dialog.h"
#include "scoped_handle.h"
#include "tray_blink_sequence.h"
#include "tray_icon.h"

class TrayBlink {
 public:
  // `runningIcon` and `stoppedIcon` are the state's pictures; they must
  // outlive the blink.
  TrayBlink(Dialog& window, TrayIcon& trayIcon, HICON runningIcon, HICON stoppedIcon);

  // The state the tray shows outside a blink (UpdateTrayStatus).
  void SetState(bool running) { sequence.SetState(running); }
  // Every notice: five more ticks after this one, a tick a second.
  void Start();
  // Timer 2.
  void Tick();

 private:
  HICON Picture(TrayPicture picture) const;

  Dialog& window;
  TrayIcon& trayIcon;
  HICON runningIcon;
  HICON stoppedIcon;
  ScopedIcon noticePicture;
  ScopedIcon quietPicture;
  TrayBlinkSequence sequence;
};
