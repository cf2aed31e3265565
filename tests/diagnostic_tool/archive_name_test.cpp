// Tests of the "ykr" rule of the archive's name.
#include "archive_name.h"

#include <gtest/gtest.h>

namespace {

// Only the last three characters count, not the dot: "backupykr" stays as it is, while
// "backup.YKR" gets a second ending. "kr" is shorter than the ending and must not be read before
// its start.
TEST(ArchiveName, OnlyALowerCaseYkrEndingIsKept) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\logs\\backup", "C:\\logs\\backup.ykr"},
      {"C:\\logs\\backup.ykr", "C:\\logs\\backup.ykr"},
      {"C:\\logs\\backup.YKR", "C:\\logs\\backup.YKR.ykr"},
      {"C:\\logs\\backupykr", "C:\\logs\\backupykr"},
      {"C:\\logs\\backup.zip", "C:\\logs\\backup.zip.ykr"},
      {"kr", "kr.ykr"},
  };
  for (const auto& [chosen, expected] : cases) EXPECT_EQ(WithArchiveExtension(chosen), expected);
}

}  // namespace
