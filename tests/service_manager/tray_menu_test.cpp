// Tests of the tray menu's items by edition and of the pages its commands open.
#include "tray_menu.h"

#include <gtest/gtest.h>

namespace {

// The menu as "command text" lines, separators as "-".
std::vector<std::string> Describe(const std::vector<TrayMenuItem>& items) {
  std::vector<std::string> lines;
  for (const TrayMenuItem& item : items) {
    // Command 0 marks a separator. Its fixed text is checked here, since the "-" line no longer
    // carries it.
    if (item.command == 0) {
      EXPECT_EQ(item.text, "Tray Me Separator");
      lines.push_back("-");
    } else {
      lines.push_back(std::to_string(item.command) + " " + item.text);
    }
  }
  return lines;
}

struct MenuCase {
  std::string stype;
  // Decides the wording of item 32780: 打开 (open) when true, 关闭 (close) when false.
  bool isHidden;
  std::vector<std::string> lines;
};

class TrayMenus : public ::testing::TestWithParam<MenuCase> {};

TEST_P(TrayMenus, OfferTheEditionsItems) {
  EXPECT_EQ(Describe(BuildTrayMenu(GetParam().stype, GetParam().isHidden, "Vellumo应用商店")),
            GetParam().lines);
}

// Only "app" and "ent" have the administration item 32789. An empty stype gets just the about and
// exit items, and so does "NORMAL", because case counts. Cases are named by index, as the same
// edition appears more than once.
INSTANTIATE_TEST_SUITE_P(
    Editions, TrayMenus,
    ::testing::Values(
        MenuCase{"normal", true,
                 {"32780 打开服务管理器", "-", "32784 打开Vellumo应用商店", "32787 检查更新", "-",
                  "32773 关于", "32774 退出"}},
        MenuCase{"normal", false,
                 {"32780 关闭服务管理器", "-", "32784 打开Vellumo应用商店", "32787 检查更新", "-",
                  "32773 关于", "32774 退出"}},
        MenuCase{"app", true,
                 {"32780 打开服务管理器", "-", "32784 打开Vellumo应用商店", "32789 系统管理",
                  "32787 检查更新", "-", "32773 关于", "32774 退出"}},
        MenuCase{"ent", false,
                 {"32780 关闭服务管理器", "-", "32784 打开Vellumo应用商店", "32789 系统管理",
                  "32787 检查更新", "-", "32773 关于", "32774 退出"}},
        MenuCase{"nowebpage", true,
                 {"32780 打开服务管理器", "-", "32784 打开Vellumo应用商店", "32787 检查更新", "-",
                  "32773 关于", "32774 退出"}},
        MenuCase{"", true, {"32773 关于", "32774 退出"}},
        MenuCase{"NORMAL", false, {"32773 关于", "32774 退出"}}),
    [](const auto& info) { return "Menu" + std::to_string(info.index); });

TEST(BuildTrayMenu, AnEmptyProductNameLeavesTheOpenItemBare) {
  // Index 2 is the open item, after the window toggle and the first separator.
  EXPECT_EQ(BuildTrayMenu("normal", true, "")[2].text, "打开");
}

TEST(TrayCommandUrl, OpensTheStartAndAdministrationPages) {
  // Port 80 is left out of the address and other ports are written after a colon. An empty port is
  // not taken as 80, so its colon stays.
  EXPECT_EQ(TrayCommandUrl(kCmdOpenStartPage, "80"), "http://localhost/vellumo");
  EXPECT_EQ(TrayCommandUrl(kCmdOpenStartPage, "8080"), "http://localhost:8080/vellumo");
  EXPECT_EQ(TrayCommandUrl(kCmdAdminLogin, "80"),
            "http://localhost/vellumo/html/adminlogin-all.jsp");
  EXPECT_EQ(TrayCommandUrl(kCmdAdminLogin, "8443"),
            "http://localhost:8443/vellumo/html/adminlogin-all.jsp");
  EXPECT_EQ(TrayCommandUrl(kCmdOpenStartPage, ""), "http://localhost:/vellumo");
}

TEST(TrayCommandUrl, OtherCommandsOpenNoPage) {
  // The 0 is the separator's command, which opens no page either.
  for (int command : std::initializer_list<int>{kCmdToggleWindow, kCmdCheckUpdates, kCmdAbout, kCmdExit, 0})
    EXPECT_EQ(TrayCommandUrl(command, "8080"), "") << command;
}

TEST(TrayCommandUrl, APortThatMakesTheUrlTooLongOpensNothing) {
  // "http://localhost:" (17) + port + "/vellumo" (8): 255 characters still fit.
  EXPECT_EQ(TrayCommandUrl(kCmdOpenStartPage, std::string(230, '1')).size(), 255u);
  // 17 + 231 + 8 makes 256 characters, one too many. The result is empty rather than a shortened
  // address.
  EXPECT_EQ(TrayCommandUrl(kCmdOpenStartPage, std::string(231, '1')), "");
}

}  // namespace
