// The texts of a check: the test page's address, the status line and the
// verdict lines for the test page's status number.
#pragma once

#include <string>
#include <vector>

// Written after each check.
inline constexpr char kSeparatorLine[] = "===========================";

// What a screen reader calls the check log, which has no label of its own.
inline constexpr char kCheckLogName[] = "检测日志";

// "http://" + address + [":" + port] + "/vellumo/html/testcon.jsp"; the port
// is left out when it is exactly "80".
std::string BuildTestUrl(const std::string& localAddr, const std::string& localPort);

// The test page's answer with white space removed at both ends.
std::string TrimStatus(const std::string& body);

// "检测返回状态编号为:" with the status's first three characters, or with
// "无法确定。" when the answer is a markup page (it begins with "<").
std::string StatusLine(const std::string& status);

// The lines that explain `status`, separator included; `productName` starts
// the lines that name the product.
std::vector<std::string> VerdictLines(const std::string& status, const std::string& productName);
