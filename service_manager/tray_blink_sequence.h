// The tray icon's blink after a notice: which picture each tick of timer 2
// shows. The blink ends on the picture of the service's state, the one the
// tray showed before it: the editions without a status poll have nothing
// else that would put it back.
#pragma once

enum class TrayPicture { Running, Stopped, BlinkNotice, BlinkQuiet };

class TrayBlinkSequence {
 public:
  // The service's state as the tray shows it outside a blink; a change
  // during a blink is the picture the blink ends on.
  void SetState(bool running) { this->running = running; }
  TrayPicture StatePicture() const { return running ? TrayPicture::Running : TrayPicture::Stopped; }

  // Every notice, also during a blink: this tick and five more.
  void Start() { blinkCounter = kTicksAfterFirst; }
  bool Blinking() const { return blinkCounter >= 0; }

  // One tick of timer 2: the picture to show now. The blink pictures take
  // turns, and the sixth tick shows the state's picture and ends the blink.
  // A tick outside a blink shows the state's picture.
  TrayPicture Tick();

 private:
  static constexpr int kTicksAfterFirst = 5;
  bool running = true;  // the tray icon is added with the running picture
  int blinkCounter = -1;
};
