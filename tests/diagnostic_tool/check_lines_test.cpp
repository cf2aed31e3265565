// Tests of the check's texts: the test page's address and the verdict table.
#include "check_lines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

const char kProduct[] = "产品";
const char kFirewall[] = "请您检查您的防火墙设置，解除对本服务的阻拦。";
const char kNetwork[] = "请您检查本地网络状态是否正常";
const std::string kUnknown = std::string(kProduct) + "通讯状态出现未知异常，请联系我们处理";

struct VerdictCase {
  std::string body;        // as the test page answers
  std::string statusLine;  // after "检测返回状态编号为:"
  Lines verdict;
};

TEST(CheckLines, EveryStatusGetsItsStatusLineAndVerdict) {
  const std::vector<VerdictCase> cases = {
      {"0", "0", {"本地服务和服务器端通讯正常！", kSeparatorLine}},
      {"0\r\n", "0", {"本地服务和服务器端通讯正常！", kSeparatorLine}},
      {" \t-1\r\n", "-1",
       {std::string(kProduct) + "本地服务和服务器进行通讯，发生超时错误。", kNetwork, kSeparatorLine}},
      {"-2", "-2", {"无法正常访问本地服务", kFirewall, "如未设定防火墙，请检查本地网络是否正常。", kSeparatorLine}},
      {"-3", "-3",
       {std::string(kProduct) + "本地服务和服务器进行通讯时被防火墙阻拦。", kFirewall, kSeparatorLine}},
      {"-4", "-4", {"本地网络无法链接", kNetwork, kSeparatorLine}},
      {"-10", "-10",
       {"无法正常访问本地服务", kFirewall, "如未设定防火墙，请检查本地网络是否正常。", kSeparatorLine}},
      // Shown by its first three characters, but equal to no row.
      {"-100", "-10", {kUnknown, kSeparatorLine}},
      {"<html><body>500</body></html>", "无法确定。", {kUnknown, kSeparatorLine}},
      {"", "", {kUnknown, kSeparatorLine}},
      {"\r\n", "", {kUnknown, kSeparatorLine}},
      {"0 0", "0 0", {kUnknown, kSeparatorLine}},
  };
  for (const VerdictCase& c : cases) {
    const std::string status = TrimStatus(c.body);
    EXPECT_EQ(StatusLine(status), "检测返回状态编号为:" + c.statusLine) << c.body;
    EXPECT_EQ(VerdictLines(status, kProduct), c.verdict) << c.body;
  }
}

TEST(CheckLines, StatusLineNeverCutsACharacterInHalf) {
  // "测" is two bytes: the first three bytes would split the second character.
  EXPECT_EQ(StatusLine("测试x"), "检测返回状态编号为:测");
}

TEST(CheckLines, TestUrlLeavesOutOnlyPortEighty) {
  EXPECT_EQ(BuildTestUrl("127.0.0.1", "80"), "http://127.0.0.1/vellumo/html/testcon.jsp");
  EXPECT_EQ(BuildTestUrl("localhost", "8080"), "http://localhost:8080/vellumo/html/testcon.jsp");
  EXPECT_EQ(BuildTestUrl("h", "080"), "http://h:080/vellumo/html/testcon.jsp");
  EXPECT_EQ(BuildTestUrl("h", ""), "http://h:/vellumo/html/testcon.jsp");
}

}  // namespace
