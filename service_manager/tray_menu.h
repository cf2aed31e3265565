// The tray icon's context menu: which items it offers, and what the chosen
// command opens.
#pragma once

#include <string>
#include <vector>

enum TrayCommand : int {
  kCmdToggleWindow = 32780,
  kCmdOpenStartPage = 32784,
  kCmdAdminLogin = 32789,
  kCmdCheckUpdates = 32787,
  kCmdAbout = 32773,
  kCmdExit = 32774,
};

// Command 0 is a separator; it carries the text "Tray Me Separator", which is
// not shown.
struct TrayMenuItem {
  int command;
  std::string text;
};

inline constexpr const char* kTraySeparatorText = "Tray Me Separator";

// The items in menu order for the edition `stype`; the toggle item reads
// "open" while the window is hidden and "close" while it is shown.
std::vector<TrayMenuItem> BuildTrayMenu(const std::string& stype, bool isHidden,
                                        const std::string& productName);

// The page a chosen command opens: the start page or the administration login
// on the local server; empty for commands that open no page, and for a URL
// that does not fit the browser's 256-byte parameter buffer.
std::string TrayCommandUrl(int command, const std::string& localPort);
