// Tests of the tray blink's pictures: in every edition the blink ends on the
// picture the tray showed before it, whether or not a status poll runs.
#include "tray_blink_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions.h"

namespace {

using P = TrayPicture;

// The main window's tray as the timers drive it, second by second: the
// state shown at initialisation, a notice at second 0, timer 2 each second
// while it runs, and in the editions that have it the status poll every
// five seconds (the service keeps its state).
struct Tray {
  Tray(const std::string& stype, bool running) : polls(RunsServiceTimers(stype)), running(running) {
    sequence.SetState(running);
    shown = sequence.StatePicture();
  }
  // Runs until timer 2 stops (at most a minute); the pictures timer 2 showed.
  std::vector<P> Blink() {
    std::vector<P> ticks;
    for (int second = 1; second <= 60 && sequence.Blinking(); ++second) {
      shown = sequence.Tick();
      ticks.push_back(shown);
      if (polls && second % 5 == 0) ShowState(running);
    }
    return ticks;
  }
  void ShowState(bool state) {  // UpdateTrayStatus
    sequence.SetState(state);
    shown = sequence.StatePicture();
  }

  bool polls;
  bool running;
  TrayBlinkSequence sequence;
  P shown;
};

struct BlinkCase {
  const char* stype;
  bool running;
};

void PrintTo(const BlinkCase& blink, std::ostream* out) { *out << blink.stype << (blink.running ? " running" : " stopped"); }

class BlinkInEdition : public ::testing::TestWithParam<BlinkCase> {};

TEST_P(BlinkInEdition, EndsOnThePictureTheTrayShowedBeforeIt) {
  Tray tray(GetParam().stype, GetParam().running);
  const P before = tray.shown;
  EXPECT_EQ(before, GetParam().running ? P::Running : P::Stopped);
  tray.sequence.Start();
  EXPECT_EQ(tray.Blink(), (std::vector<P>{P::BlinkNotice, P::BlinkQuiet, P::BlinkNotice, P::BlinkQuiet,
                                          P::BlinkNotice, before}));
  EXPECT_FALSE(tray.sequence.Blinking());
  EXPECT_EQ(tray.shown, before);
}

TEST_P(BlinkInEdition, ANoticeDuringTheBlinkStartsItAgainAndStillEndsOnTheStatePicture) {
  Tray tray(GetParam().stype, GetParam().running);
  const P before = tray.shown;
  tray.sequence.Start();
  tray.sequence.Tick();
  tray.sequence.Tick();
  tray.sequence.Start();  // the tray shows a blink picture now
  const std::vector<P> ticks = tray.Blink();
  EXPECT_EQ(ticks.size(), 6u);
  EXPECT_EQ(tray.shown, before);
}

TEST_P(BlinkInEdition, AStateChangedDuringTheBlinkIsThePictureItEndsOn) {
  // A stop or start from the window's buttons while the tray blinks.
  Tray tray(GetParam().stype, GetParam().running);
  tray.sequence.Start();
  tray.sequence.Tick();
  tray.running = !GetParam().running;
  tray.ShowState(tray.running);
  tray.Blink();
  EXPECT_EQ(tray.shown, GetParam().running ? P::Stopped : P::Running);
}

INSTANTIATE_TEST_SUITE_P(Editions, BlinkInEdition,
                         ::testing::Values(BlinkCase{"normal", true}, BlinkCase{"ent", false},
                                           BlinkCase{"app", true}, BlinkCase{"app", false},
                                           BlinkCase{"nowebpage", true}, BlinkCase{"nowebpage", false},
                                           BlinkCase{"", true}),
                         [](const auto& info) {
                           return std::string(*info.param.stype ? info.param.stype : "none") +
                                  (info.param.running ? "Running" : "Stopped");
                         });

TEST(TrayBlinkSequence, ATickOutsideABlinkShowsTheStatePicture) {
  TrayBlinkSequence sequence;
  EXPECT_EQ(sequence.Tick(), P::Running);
  sequence.SetState(false);
  EXPECT_EQ(sequence.Tick(), P::Stopped);
  EXPECT_FALSE(sequence.Blinking());
}

}  // namespace
