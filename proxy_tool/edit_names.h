// What a screen reader calls each of the proxy dialog's twelve edits: the
// row's protocol and the column's header, as the dialog shows them ("http
// 地址", "https 端口", "socks 密码"...). The row label alone names none of the
// four edits beside it.
#pragma once

#include <string>

inline constexpr int kProxyEditRows = 3;     // http, https, socks
inline constexpr int kProxyEditColumns = 4;  // address, port, user name, password

// The name of the edit in `row` (0 http, 1 https, 2 socks) and `column`
// (0 address, 1 port, 2 user name, 3 password); empty outside the table.
std::string ProxyEditName(int row, int column);
