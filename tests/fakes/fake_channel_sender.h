// Channel sender for tests: records every call with its arguments (the block
// as written) and answers as scripted.
#pragma once

#include <string>
#include <vector>

#include "channel_sender_port.h"

class FakeChannelSender : public ChannelSenderPort {
 public:
  struct Section {
    std::string name;
    std::string block;
  };

  // Scripted answers.
  bool windowThere = true;
  SectionResult section = SectionResult::Created;
  SendResult send = SendResult::Answered;
  long long result = 1;
  std::uint32_t error = 0;

  // What was asked, in order: "find <title>", "create <name>", "send <message> <sender>", "close".
  std::vector<std::string> calls;
  std::vector<Section> sections;

  bool FindServiceManagerWindow(const std::string& title) override {
    calls.push_back("find " + title);
    return windowThere;
  }
  SectionResult CreateSection(const std::string& name, std::string_view block, std::uint32_t& error) override {
    calls.push_back("create " + name);
    sections.push_back({name, std::string(block)});
    if (section == SectionResult::Failed) error = this->error;
    return section;
  }
  SendResult SendToWindow(unsigned message, std::int32_t sender, long long& result,
                          std::uint32_t& error) override {
    calls.push_back("send " + std::to_string(message) + " " + std::to_string(sender));
    if (send == SendResult::Answered) result = this->result;
    if (send == SendResult::Failed) error = this->error;
    return send;
  }
  void CloseSection() override { calls.push_back("close"); }
};
