// Status numbers of the connectivity test page and what they tell the user.
#include "check_lines.h"

#include "text_conversion.h"

namespace {

// Builds the test page's address and turns the page's answer into lines for the check log.
// TrimStatus has to come first: VerdictLines compares the whole status with fixed texts, so a
// leftover line break would lead to its last return. StatusLine only shows the status, cut short.
constexpr char kWhiteSpace[] = " \t\r\n\v\f";
constexpr std::size_t kStatusShown = 3;

const char kCheckFirewall[] = "请您检查您的防火墙设置，解除对本服务的阻拦。";
const char kCheckNetwork[] = "请您检查本地网络状态是否正常";

}  // namespace

std::string BuildTestUrl(const std::string& localAddr, const std::string& localPort) {
  const std::string port = localPort == "80" ? "" : ":" + localPort;
  return "http://" + localAddr + port + "/vellumo/html/testcon.jsp";
}

std::string TrimStatus(const std::string& body) {
  const std::size_t first = body.find_first_not_of(kWhiteSpace);
  // Blank or empty text ends here; substr would throw if `first` were npos.
  if (first == std::string::npos) return {};
  const std::size_t last = body.find_last_not_of(kWhiteSpace);
  return body.substr(first, last - first + 1);
}

std::string StatusLine(const std::string& status) {
  const std::string prefix = "检测返回状态编号为:";
  // The empty test comes first, so the first character is read only when there is one.
  if (!status.empty() && status[0] == '<') return prefix + "无法确定。";
  // A character of the page's text is never cut in half.
  return prefix + TruncateToBytes(status, kStatusShown);
}

std::vector<std::string> VerdictLines(const std::string& status, const std::string& productName) {
  if (status == "0") return {"本地服务和服务器端通讯正常！", kSeparatorLine};
  if (status == "-3")
    return {productName + "本地服务和服务器进行通讯时被防火墙阻拦。", kCheckFirewall, kSeparatorLine};
  if (status == "-1")
    return {productName + "本地服务和服务器进行通讯，发生超时错误。", kCheckNetwork, kSeparatorLine};
  if (status == "-4") return {"本地网络无法链接", kCheckNetwork, kSeparatorLine};
  if (status == "-10" || status == "-2")
    return {"无法正常访问本地服务", kCheckFirewall, "如未设定防火墙，请检查本地网络是否正常。",
            kSeparatorLine};
  // Also reached by an empty status and by near matches such as "00".
  return {productName + "通讯状态出现未知异常，请联系我们处理", kSeparatorLine};
}
