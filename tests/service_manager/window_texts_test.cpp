// Tests of the window title, the logon check-box text and the tray tip.
#include "window_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowTexts, AreBuiltFromTheProductName) {
  EXPECT_EQ(WindowTitle("Vellumo应用商店"), "Vellumo应用商店服务管理器");
  EXPECT_EQ(WindowTitle(""), "服务管理器");
  EXPECT_EQ(LogonCheckBoxText("Vellumo应用商店"), "系统启动时自动启动Vellumo应用商店服务管理器");
  EXPECT_EQ(LogonCheckBoxText(""), "系统启动时自动启动服务管理器");
}

TEST(TrayTip, FitsTheTipFieldWithoutSplittingACharacter) {
  EXPECT_EQ(TrayTip("Vellumo应用商店"), "Vellumo应用商店");
  EXPECT_EQ(TrayTip(std::string(127, 'n')), std::string(127, 'n'));
  EXPECT_EQ(TrayTip(std::string(200, 'n')), std::string(127, 'n'));
  // 126 bytes then a double-byte character across byte 127.
  EXPECT_EQ(TrayTip(std::string(126, 'n') + "商店"), std::string(126, 'n'));
  EXPECT_EQ(TrayTip(std::string(125, 'n') + "商店"), std::string(125, 'n') + "商");
}

}  // namespace
