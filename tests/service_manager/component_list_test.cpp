// Tests of the about box's component list splitting.
#include "component_list.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

struct SplitCase {
  std::string text;
  Items items;
};

class SplitComponentListCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitComponentListCases, SplitsAtEachCrLf) {
  EXPECT_EQ(SplitComponentList(GetParam().text), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitComponentListCases,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"one", {"one"}},
                      SplitCase{"one\r\n", {"one"}},                       // final CR LF adds none
                      SplitCase{"one\r\n\r\ntwo", {"one", "", "two"}},     // doubled adds one
                      SplitCase{"\r\none", {"", "one"}},                   // leading adds one
                      SplitCase{"\r\n", {""}},
                      SplitCase{"a\nb\rc\r\nd", {"a\nb\rc", "d"}},          // lone LF or CR stays
                      SplitCase{"表单,1.0\r\n流程,2.0\r\n", {"表单,1.0", "流程,2.0"}}),
    [](const auto& info) { return "Text" + std::to_string(info.index); });

}  // namespace
