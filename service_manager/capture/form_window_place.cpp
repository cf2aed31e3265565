// Where a form window goes on the screen.
#include "form_window_place.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kOffsetAt96Dpi = 100;

// One coordinate: the offset from the start, kept so that the window ends
// inside [start, end) where it can.
int Place(int start, int end, int length, int offset) {
  const std::int64_t wanted = static_cast<std::int64_t>(start) + offset;
  const std::int64_t latest = static_cast<std::int64_t>(end) - std::max(length, 0);
  return static_cast<int>(std::max<std::int64_t>(start, std::min(wanted, latest)));
}

}  // namespace

ScreenPoint FormWindowPosition(const ScreenArea& workArea, int width, int height, int dpi) {
  const int offset = static_cast<int>(static_cast<std::int64_t>(kOffsetAt96Dpi) * std::clamp(dpi, 96, 960) / 96);
  return {Place(workArea.left, workArea.right, width, offset), Place(workArea.top, workArea.bottom, height, offset)};
}
