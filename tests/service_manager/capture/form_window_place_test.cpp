// Tests of the form window's place: 100 pixels in at 100 %, scaled, on the
// monitor it opens on, and whole on it.
#include "form_window_place.h"

#include <gtest/gtest.h>

namespace {

struct PlaceCase {
  const char* name;
  ScreenArea workArea;
  int width;
  int height;
  int dpi;
  int x;
  int y;
};

class FormWindowPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FormWindowPlace, IsWhereTheUserSeesAllOfIt) {
  const PlaceCase& c = GetParam();
  const ScreenPoint at = FormWindowPosition(c.workArea, c.width, c.height, c.dpi);
  EXPECT_EQ(at.x, c.x);
  EXPECT_EQ(at.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormWindowPlace,
    ::testing::Values(
        PlaceCase{"AtHundredPercent", {0, 0, 1920, 1040}, 630, 560, 96, 100, 100},
        PlaceCase{"ScaledAtHundredAndFiftyPercent", {0, 0, 2880, 1560}, 945, 840, 144, 150, 150},
        PlaceCase{"ScaledAtTwoHundredPercent", {0, 0, 3840, 2080}, 1260, 1120, 192, 200, 200},
        // A second monitor left of and above the main one has negative coordinates.
        PlaceCase{"OnAMonitorLeftOfTheMainOne", {-1280, -200, 0, 824}, 630, 560, 96, -1180, -100},
        PlaceCase{"BelowATaskBarAtTheTop", {0, 40, 1920, 1080}, 630, 560, 96, 100, 140},
        // 200 % on a 1920 x 1080 display: the window is taller than the room below 200.
        PlaceCase{"MovedUpToEndOnTheWorkArea", {0, 0, 1920, 1040}, 1260, 1000, 192, 200, 40},
        PlaceCase{"LargerThanTheWorkAreaAtItsCorner", {0, 0, 1280, 720}, 1400, 900, 192, 0, 0},
        PlaceCase{"AnUnknownScaleCountsAsHundredPercent", {0, 0, 1920, 1040}, 630, 560, 0, 100, 100},
        PlaceCase{"NoSizeYet", {0, 0, 1920, 1040}, 0, 0, 96, 100, 100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
