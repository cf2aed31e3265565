// Tray menu items by edition, and the pages of the menu commands.
#include "tray_menu.h"

#include "page_urls.h"

namespace {

// Any edition not named here gets a menu of only the about and exit items.
bool OffersPages(const std::string& stype) {
  return stype == "normal" || stype == "app" || stype == "ent" || stype == "nowebpage";
}

bool OffersAdministration(const std::string& stype) { return stype == "ent" || stype == "app"; }

TrayMenuItem Separator() { return {0, kTraySeparatorText}; }

}  // namespace

std::vector<TrayMenuItem> BuildTrayMenu(const std::string& stype, bool isHidden,
                                        const std::string& productName) {
  std::vector<TrayMenuItem> items;
  if (OffersPages(stype)) {
    // The label names what a click will do, not the window's present state.
    items.push_back({kCmdToggleWindow, isHidden ? "打开服务管理器" : "关闭服务管理器"});
    items.push_back(Separator());
    items.push_back({kCmdOpenStartPage, "打开" + productName});
    // Both editions that pass this test also pass OffersPages, so nesting it here hides the item
    // from neither.
    if (OffersAdministration(stype)) items.push_back({kCmdAdminLogin, "系统管理"});
    items.push_back({kCmdCheckUpdates, "检查更新"});
    items.push_back(Separator());
  }
  items.push_back({kCmdAbout, "关于"});
  items.push_back({kCmdExit, "退出"});
  return items;
}

std::string TrayCommandUrl(int command, const std::string& localPort) {
  std::string url;
  if (command == kCmdOpenStartPage) url = LocalPageUrl(localPort, kStartPagePath);
  if (command == kCmdAdminLogin) url = LocalPageUrl(localPort, kAdminLoginPath);
  // A URL that is too long is dropped whole, since a cut one could open a different page. Commands
  // without a page arrive here with an empty string and return it.
  return FitsBuffer(url, kPageUrlBufferSize) ? url : std::string();
}
