/*
 * Checks which message numbers AllowOuterMessages passes to its port, using a fake that records
 * them in order. The fixed toolbar messages come first, then the registered message given as
 * argument, which is left out when it is zero.
 */
#include "message_filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingFilter : public MessageFilterPort {
 public:
  bool AllowMessage(unsigned message) override {
    allowed.push_back(message);
    return true;
  }
  std::vector<unsigned> allowed;
};

TEST(MessageFilter, LetsThroughTheFiveToolbarMessagesAndTaskbarCreatedOnly) {
  const std::vector<unsigned> toolbar{0x0400 + 10, 0x0400 + 12, 0x0400 + 15, 0x0400 + 17, 0x0400 + 18};
  RecordingFilter filter;
  AllowOuterMessages(filter, 0xC123);
  std::vector<unsigned> expected = toolbar;
  expected.push_back(0xC123);
  EXPECT_EQ(filter.allowed, expected);

  RecordingFilter unregistered;  // RegisterWindowMessage failed: no message 0 let through
  AllowOuterMessages(unregistered, 0);
  EXPECT_EQ(unregistered.allowed, toolbar);
}

}  // namespace
