// Tests of the proxy dialog's accessible edit names.
#include "edit_names.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// An edit's name is its row's protocol, a space and its column's header, as in "socks 端口" for row
// 2, column 1.
TEST(ProxyEditName, NamesEachEditByItsRowAndColumnHeaderAndNothingOutsideTheTable) {
  const char* const expected[kProxyEditRows][kProxyEditColumns] = {
      {"http 地址", "http 端口", "http 用户名", "http 密码"},
      {"https 地址", "https 端口", "https 用户名", "https 密码"},
      {"socks 地址", "socks 端口", "socks 用户名", "socks 密码"},
  };
  for (int row = 0; row < kProxyEditRows; ++row)
    for (int column = 0; column < kProxyEditColumns; ++column)
      EXPECT_EQ(ProxyEditName(row, column), expected[row][column]) << row << "," << column;
  // With three rows and four columns, 3 and 4 are the first indexes past the end, and -1 lies just
  // before the start.
  const std::pair<int, int> outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 4}};
  for (const auto& [row, column] : outside)
    EXPECT_EQ(ProxyEditName(row, column), "") << row << "," << column;
}

}  // namespace
