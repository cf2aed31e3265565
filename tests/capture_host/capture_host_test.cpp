/*
 * Runs the capture host against a fake registry, a temporary folder and a fake channel that
 * records its calls. Single requests go through Answer, which returns the JSON reply; Serve is
 * tested with a stream of framed requests from memory. The recorded calls show how far each
 * request got: find the window, create the section, send the message, close the section. Requests
 * that are refused, and the greeting, must leave that record empty.
 */
#include "capture_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_channel_sender.h"
#include "fake_registry.h"
#include "native_messaging_frames.h"
#include "temp_folder.h"
#include "utf8.h"

namespace {

// Hands out the bytes from where the last read stopped, at most as many as asked for; 0 once they
// are used up, which is the end of the input.
class StringInput : public ByteInput {
 public:
  explicit StringInput(std::string bytes) : bytes(std::move(bytes)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes.size() - at);
    std::memcpy(buffer, bytes.data() + at, count);
    at += count;
    return count;
  }

 private:
  std::string bytes;
  std::size_t at = 0;
};

// Collects everything written and never fails; Replies splits it into the single framed answers.
class StringOutput : public ByteOutput {
 public:
  std::string bytes;
  bool Write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return true;
  }
  std::vector<std::string> Replies() const { return FramedReplies(bytes); }
};

// The members are built in the order they are declared: settings refers to registry, and host to
// settings and channel, so these must come first. The constructor's body fills the folder and the
// registry only after the host exists, so the tests rely on the settings being read when a request
// is answered.
class CaptureHostTest : public ::testing::Test {
 protected:
  CaptureHostTest() {
    // webpage.config in the Chinese code page, as the installer writes it.
    folder.Write("webpage.config", "[vellumo]\r\nproductName=维测\r\npath1=127.0.0.1:8087\r\n");
    // Points the product's install path at the temporary folder, where the settings then find
    // webpage.config.
    registry.SetString("SOFTWARE\\VellumoAppStore", "Path", folder.Path());
  }

  TempFolder folder;
  FakeRegistry registry;
  ProductSettings settings{registry, ServiceManagerConstants()};
  FakeChannelSender channel;
  CaptureHost host{settings, channel, "1.2.3.4"};
};

TEST_F(CaptureHostTest, HelloNamesTheServerAsTheServiceManagerReadsItAndTheHostsVersion) {
  EXPECT_EQ(host.Answer(R"({"message":"hello"})"), R"({"ok":true,"server":"127.0.0.1:8087","version":"1.2.3.4"})");
  folder.Write("webpage.config", "[vellumo]\r\npath1=服务器:80\r\n");
  EXPECT_EQ(host.Answer(R"({"message":"hello"})"),
            Utf8(u8R"({"ok":true,"server":"服务器:80","version":"1.2.3.4"})"));
  // A configuration without an address is no error: the greeting succeeds with an empty server.
  folder.Write("webpage.config", "");
  EXPECT_EQ(host.Answer(R"({"message":"hello"})"), R"({"ok":true,"server":"","version":"1.2.3.4"})");
  // The greeting is answered from the settings alone, so it works without a running service
  // manager.
  EXPECT_TRUE(channel.calls.empty());
}

TEST_F(CaptureHostTest, HandsTheBlockToTheWindowOfTheProductsTitleAndClosesTheSectionAfterTheSend) {
  channel.result = 1;
  EXPECT_EQ(host.Answer(Utf8(u8R"({"message":"autosave","sender":-5,"mode":"1","url":"http://p/","title":"题",)"
                             u8R"("content":"正文\r\n第二行"})")),
            R"({"ok":true,"result":1})");
  // The window title is the productName of webpage.config with the fixed ending, and the sender
  // ends the section's name and goes with the message. 1034 is 0x040A, the number of autosave.
  // Close must come after send, because the receiver reads the section while the message is
  // handled.
  const std::vector<std::string> calls = {"find 维测服务管理器", "create LarksparMenoShare-5", "send 1034 -5", "close"};
  EXPECT_EQ(channel.calls, calls);
  ASSERT_EQ(channel.sections.size(), 1u);
  // The line break inside the content stays as it is; the content comes last, so it cannot be
  // mistaken for the end of a field.
  EXPECT_EQ(channel.sections[0].block, "1\r\nhttp://p/\r\n题\r\n正文\r\n第二行");

  // The message's own return value is the result.
  channel.result = 0;
  EXPECT_EQ(host.Answer(R"({"message":"clear","sender":9})"), R"({"ok":true,"result":0})");
  // A message without text still gets its section, with an empty block.
  EXPECT_EQ(channel.sections[1].block, "");
}

// The expected calls matter as much as the reply: a section that was not created is not closed,
// while one that was created is closed whatever the send returns.
TEST_F(CaptureHostTest, EachWayTheHandOverFailsHasItsOwnErrorAndLeavesNoSectionOpen) {
  const std::string request = R"({"message":"refresh","sender":4,"cookies":"JSESSIONID=1"})";
  const struct {
    const char* name;
    bool window;
    SectionResult section;
    SendResult send;
    std::string reply;
    std::vector<std::string> calls;
  } kCases[] = {
      {"no service manager", false, SectionResult::Created, SendResult::Answered,
       ErrorReply(u8"服务管理器没有运行，请先启动服务管理器。"), {"find 维测服务管理器"}},
      {"section of another request", true, SectionResult::AlreadyExists, SendResult::Answered,
       ErrorReply(u8"这个标签页的上一个请求还在处理中，请稍后再试。"), {"find 维测服务管理器", "create LarksparMenoShare4"}},
      {"no section", true, SectionResult::Failed, SendResult::Answered, ErrorReply(u8"无法创建共享内存（错误码8）。"),
       {"find 维测服务管理器", "create LarksparMenoShare4"}},
      {"no answer in time", true, SectionResult::Created, SendResult::TimedOut,
       ErrorReply(u8"服务管理器没有及时响应，请稍后再试。"),
       {"find 维测服务管理器", "create LarksparMenoShare4", "send 1041 4", "close"}},
      {"window gone", true, SectionResult::Created, SendResult::NoWindow,
       ErrorReply(u8"服务管理器没有运行，请先启动服务管理器。"),
       {"find 维测服务管理器", "create LarksparMenoShare4", "send 1041 4", "close"}},
      {"send refused", true, SectionResult::Created, SendResult::Failed,
       ErrorReply(u8"无法把消息发送给服务管理器（错误码8）。"),
       {"find 维测服务管理器", "create LarksparMenoShare4", "send 1041 4", "close"}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // All cases share one fake, so its record is emptied and each of its answers set again for
    // every case.
    channel.calls.clear();
    channel.windowThere = test.window;
    channel.section = test.section;
    channel.send = test.send;
    // The code is set in every case but may show only in the two replies that name an error code.
    channel.error = 8;
    EXPECT_EQ(host.Answer(request), test.reply);
    EXPECT_EQ(channel.calls, test.calls);
  }
}

TEST_F(CaptureHostTest, AMalformedRequestOrPageNeverReachesTheChannel) {
  EXPECT_EQ(host.Answer(R"({"message":"add","sender":1})"), ErrorReply(u8"请求缺少字段“cookies”。"));
  // An ordinary literal, not a raw one, so that \xFF becomes a real byte, one that never occurs in
  // UTF-8.
  EXPECT_EQ(host.Answer("{\"message\":\"add\",\"sender\":1,\"cookies\":\"\xFF\"}"), ErrorReply(u8"请求不是有效的UTF-8文本。"));
  // In the raw literal \r\n are JSON escapes and become a real line break when parsed. In the
  // block it would end the address early and push the title into the content.
  EXPECT_EQ(host.Answer(R"({"message":"autosave","sender":1,"mode":"1","url":"u\r\n","title":"t","content":""})"),
            ErrorReply(u8"字段“url”不能含有回车换行或空字符。"));
  EXPECT_TRUE(channel.calls.empty());
}

TEST_F(CaptureHostTest, ServeAnswersEveryRequestInTurnAndGoesOnAfterBadOnes) {
  std::string tooLarge(4, '\xFF');  // a length of 4 GiB - 1, with nothing behind it
  // Good and bad requests alternate, so each good reply shows that the bad request before it was
  // consumed whole. The oversized length comes last, with no body to read.
  const std::string stream = Frame(R"({"message":"hello"})") + Frame("not json") +
                             Frame(R"({"message":"clear","sender":2})") + Frame(R"({"message":"nope"})") +
                             Frame(R"({"message":"add","sender":1,"cookies":"JSESSIONID=1"})") + tooLarge;
  StringInput input(stream);
  StringOutput output;
  host.Serve(input, output);
  const std::vector<std::string> replies = {
      R"({"ok":true,"server":"127.0.0.1:8087","version":"1.2.3.4"})", ErrorReply(u8"请求不是有效的JSON。"),
      R"({"ok":true,"result":1})", ErrorReply(u8"未知的请求类型。"), R"({"ok":true,"result":1})",
      ErrorReply(u8"请求超过64 MB，无法处理。")};
  // Six inputs give six replies in the same order; the sender of a bad request is answered too and
  // not left waiting.
  EXPECT_EQ(output.Replies(), replies);

  // A request cut short is answered, and ends the input.
  StringInput cut(Frame(R"({"message":"hello"})") + Frame(R"({"message":"clear","sender":2})").substr(0, 12));
  StringOutput cutOutput;
  // The second frame keeps 12 bytes: its 4-byte length announces 30 bytes of JSON, but only 8
  // follow.
  host.Serve(cut, cutOutput);
  EXPECT_EQ(cutOutput.Replies(), (std::vector<std::string>{replies[0], ErrorReply(u8"请求不完整：长度超出了输入的末尾。")}));
}

}  // namespace
