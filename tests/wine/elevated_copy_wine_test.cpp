// The elevated copy port under Wine: the program's own file started with the
// "runas" verb, waited for, and its exit code read. The copy here is this
// test program, asked only to list its tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "elevated_copy.h"

namespace {

TEST(ElevatedCopy, RunsThisProgramAgainAndReadsItsExitCode) {
  Win32ElevatedCopy copy(nullptr);  // the prompt's owner: none
  const auto exitCode = copy.RunElevatedCopy("--gtest_list_tests");
  ASSERT_TRUE(exitCode.has_value()) << "the copy did not run: " << GetLastError();
  EXPECT_EQ(*exitCode, 0u);
  std::printf("this process runs elevated: %s\n", ProcessIsElevated() ? "yes" : "no");
}

}  // namespace
