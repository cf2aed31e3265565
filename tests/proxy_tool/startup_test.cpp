// Tests of the start-up rule.
#include "startup.h"

#include <gtest/gtest.h>

namespace {

TEST(ChooseStartupMode, OnlyExactLoadieAsksTheBrowser) {
  int asked = 0;
  auto browserHasProxy = [&] { ++asked; return true; };
  auto browserHasNone = [&] { ++asked; return false; };
  EXPECT_EQ(ChooseStartupMode("", browserHasProxy), StartupMode::ShowDialog);
  EXPECT_EQ(ChooseStartupMode("Loadie", browserHasNone), StartupMode::ShowDialog);
  EXPECT_EQ(ChooseStartupMode("loadie ", browserHasNone), StartupMode::ShowDialog);
  // The empty text, "Loadie" and "loadie " with its trailing space are decided without calling the
  // function passed in, so the count is still 0. The two exact calls below ask once each and bring
  // it to 2.
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(ChooseStartupMode("loadie", browserHasProxy), StartupMode::ShowDialogFromBrowser);
  EXPECT_EQ(ChooseStartupMode("loadie", browserHasNone), StartupMode::EndSilently);
  EXPECT_EQ(asked, 2);
}

}  // namespace
