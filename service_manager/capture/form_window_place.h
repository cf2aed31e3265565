// Where a form window goes on the screen: 100 pixels (at 100 % scaling) in
// from the top-left corner of the work area of the monitor it opens on, and
// whole on that monitor.
#pragma once

// A rectangle of screen pixels, right and bottom excluded.
struct ScreenArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The top-left corner for a window of width x height pixels on the monitor
// whose work area (the display less the task bar) is `workArea`, shown at
// `dpi` dots per inch: 100 pixels at 96 dots per inch in from the work
// area's corner, moved back up and left as far as the window needs to end
// inside the work area, and never before its corner (a window larger than
// the work area starts at its corner).
ScreenPoint FormWindowPosition(const ScreenArea& workArea, int width, int height, int dpi);
