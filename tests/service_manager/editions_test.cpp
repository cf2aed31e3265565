// Tests of the edition rules.
#include "editions.h"

#include <gtest/gtest.h>

namespace {

// The flags are the expected answers of the rules for one stype. The last one holds for the start
// argument "loadgui" alone.
struct EditionCase {
  std::string stype;
  bool import, toggle, timers, shownWithLoadgui;
};

class Editions : public ::testing::TestWithParam<EditionCase> {};

TEST_P(Editions, OfferWhatTheEditionAllows) {
  const EditionCase& edition = GetParam();
  EXPECT_EQ(ImportAllowed(edition.stype), edition.import);
  EXPECT_EQ(CanToggleWindow(edition.stype), edition.toggle);
  EXPECT_EQ(RunsServiceTimers(edition.stype), edition.timers);
  EXPECT_EQ(ShownAtStart(edition.stype, "loadgui"), edition.shownWithLoadgui);
  // No edition is shown for these arguments, not even "normal", so the argument must match
  // "loadgui" exactly, letter case included.
  EXPECT_FALSE(ShownAtStart(edition.stype, ""));
  EXPECT_FALSE(ShownAtStart(edition.stype, "LOADGUI"));
  EXPECT_FALSE(ShownAtStart(edition.stype, "sales.qzt"));
}

// "Normal" expects the same row as the empty stype, import and nothing else, which pins the
// comparison as case-sensitive. "ent" is the one row that denies import.
INSTANTIATE_TEST_SUITE_P(Stypes, Editions,
                         ::testing::Values(EditionCase{"normal", true, true, true, true},
                                           EditionCase{"ent", false, true, true, true},
                                           EditionCase{"app", true, true, false, false},
                                           EditionCase{"nowebpage", true, false, false, false},
                                           EditionCase{"", true, false, false, false},
                                           EditionCase{"Normal", true, false, false, false}),
                         [](const auto& info) { return "Stype" + std::to_string(info.index); });

}  // namespace
