// Fuzz target of the capture host: the input is served as the browser's byte
// stream (every reply comes back framed whole, as a JSON object with "ok")
// and parsed as one request's JSON (a request that passes gives a block that
// the service manager splits back into the very fields it was made of).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <rapidjson/document.h>

#include "capture_block.h"
#include "capture_block_encoding.h"
#include "capture_host.h"
#include "fake_channel_sender.h"
#include "fake_registry.h"
#include "fuzz_check.h"
#include "text_conversion.h"

namespace {

class BytesInput : public ByteInput {
 public:
  BytesInput(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
  std::size_t Read(char* buffer, std::size_t wanted) override {
    // Short reads of varying length, as a pipe gives them.
    const std::size_t count = std::min({wanted, size - at, 1 + at % 7});
    std::memcpy(buffer, data + at, count);
    at += count;
    return count;
  }

 private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

class BytesOutput : public ByteOutput {
 public:
  std::string bytes;
  bool Write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return true;
  }
};

void CheckReplies(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    FUZZ_CHECK(bytes.size() - at >= 4);
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + at, 4);
    FUZZ_CHECK(bytes.size() - at - 4 >= length);
    rapidjson::Document reply;
    reply.Parse(bytes.data() + at + 4, length);
    FUZZ_CHECK(!reply.HasParseError() && reply.IsObject() && reply.HasMember("ok") && reply["ok"].IsBool());
    at += 4 + length;
  }
}

std::string Utf8Of(std::string gb18030) {
  Gb18030ToUtf8(gb18030);
  return gb18030;
}

void CheckBlock(std::string json) {
  HostRequest sent;
  if (ParseHostRequest(json, sent)) return;
  std::string block;
  if (BuildCaptureBlock(sent, block)) return;
  FUZZ_CHECK(block.find('\0') == std::string::npos);
  switch (sent.message) {
    case RequestMessage::Autosave:
    case RequestMessage::Open: {
      const PageBlock page = SplitPageBlock(block);
      FUZZ_CHECK(page.mode == sent.mode);
      FUZZ_CHECK(Utf8Of(page.url) == sent.url);
      FUZZ_CHECK(Utf8Of(page.title) == sent.title);
      std::string last(sent.message == RequestMessage::Autosave ? sent.content : sent.cookies);
      std::erase(last, '\0');
      FUZZ_CHECK(Utf8Of(page.rest) == last);
      if (sent.message == RequestMessage::Open) FUZZ_CHECK(CookieField(page.rest) == page.rest);
      break;
    }
    case RequestMessage::Add:
    case RequestMessage::Refresh:
      FUZZ_CHECK(Utf8Of(block) == sent.cookies);
      break;
    case RequestMessage::Clear:
    case RequestMessage::Hello:
      FUZZ_CHECK(block.empty());
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FakeRegistry registry;
  static const ProductSettings settings(registry, ServiceManagerConstants());
  FakeChannelSender channel;
  CaptureHost host(settings, channel, "1.0.0.0");
  BytesInput input(data, size);
  BytesOutput output;
  host.Serve(input, output);
  CheckReplies(output.bytes);

  CheckBlock(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
