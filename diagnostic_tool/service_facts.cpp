// Names of the service's state and start type, and the check's service line.
#include "service_facts.h"

// Turns the service manager's numbers into display text. A start type without a name gives an
// empty string, which makes ServiceFactsLine return nothing rather than a half-filled line.
std::string StartTypeName(std::uint32_t startType) {
  switch (startType) {
    case kServiceAutoStart:
      return "自动";
    case kServiceDemandStart:
      return "手动";
    case kServiceDisabled:
      return "禁用";
    default:
      return {};
  }
}

std::string ServiceStateName(std::uint32_t state) {
  static const char* const kNames[] = {"已停止", "正在启动", "正在停止", "正在运行",
                                       "正在继续", "正在暂停", "已暂停"};
  // The names follow the state numbers from 1, so state 4 reads kNames[3]; 0 or 8 would miss the
  // array and comes back as digits.
  if (state >= kServiceStopped && state <= kServicePaused) return kNames[state - kServiceStopped];
  return std::to_string(state);
}

std::string ServiceFactsLine(const ServiceFacts& facts) {
  if (facts.kind != ServiceFacts::Kind::Installed || facts.state == kServiceRunning) return {};
  const std::string startType = StartTypeName(facts.startType);
  if (startType.empty()) return {};
  return "服务上次退出代码: " + std::to_string(facts.exitCode) + ", 启动类型: " + startType;
}
