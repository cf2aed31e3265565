// The host's requests: parse, build the block, hand it over, answer.
#include "capture_host.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "capture_block_encoding.h"
#include "text_conversion.h"
#include "toolbar_messages.h"
#include "window_texts.h"

namespace {

// One reply object: "ok" first, then the other members in the order given.
class Reply {
 public:
  explicit Reply(bool ok) : writer(buffer) {
    writer.StartObject();
    writer.Key("ok");
    writer.Bool(ok);
  }
  Reply& Text(const char* key, std::string_view value) {
    writer.Key(key);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    return *this;
  }
  Reply& Number(const char* key, long long value) {
    writer.Key(key);
    writer.Int64(value);
    return *this;
  }
  std::string Json() {
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
  }

 private:
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer;
};

// Runs the hand-over's last step however it ends.
class SectionCloser {
 public:
  explicit SectionCloser(ChannelSenderPort& channel) : channel(channel) {}
  ~SectionCloser() { channel.CloseSection(); }
  SectionCloser(const SectionCloser&) = delete;
  SectionCloser& operator=(const SectionCloser&) = delete;

 private:
  ChannelSenderPort& channel;
};

HostFailure Failure(HostError error, std::uint32_t code = 0) { return HostFailure{error, {}, code}; }

}  // namespace

std::string ErrorReply(const HostFailure& failure) { return Reply(false).Text("error", ErrorText(failure)).Json(); }

void CaptureHost::Serve(ByteInput& input, ByteOutput& output) {
  for (;;) {
    std::string request;
    const FrameStatus status = ReadFrame(input, request);
    std::string reply;
    switch (status) {
      case FrameStatus::EndOfInput:
        return;
      case FrameStatus::Request:
        reply = Answer(std::move(request));
        break;
      case FrameStatus::TooLarge:
        reply = ErrorReply(Failure(HostError::RequestTooLarge));
        break;
      case FrameStatus::Truncated:
        reply = ErrorReply(Failure(HostError::RequestTruncated));
        break;
    }
    if (!WriteFrame(output, reply) || status == FrameStatus::Truncated) return;
  }
}

std::string CaptureHost::Answer(std::string json) {
  // Nothing thrown (no memory for a huge page) may end the host: the
  // request is answered with an error and the next one is read.
  try {
    HostRequest request;
    if (HostFailure failure = ParseHostRequest(json, request)) return ErrorReply(failure);
    if (request.message == RequestMessage::Hello) return Hello();
    std::string block;
    if (HostFailure failure = BuildCaptureBlock(request, block)) return ErrorReply(failure);
    // The request's texts are in the block now: the page is held once.
    std::string().swap(json);
    long long result = 0;
    if (HostFailure failure = Deliver(ChannelMessageNumber(request.message), request.sender, block, result))
      return ErrorReply(failure);
    return Reply(true).Number("result", result).Json();
  } catch (...) {
    return ErrorReply(Failure(HostError::Internal));
  }
}

std::string CaptureHost::Hello() const {
  // The server address as the service manager reads it, for the extension
  // to know whose cookies to pass on.
  std::string server = settings.ReadWebpageConfig("path1");
  Gb18030ToUtf8(server);  // well-formed UTF-8 whatever the file held
  const std::string reply = Reply(true).Text("server", server).Text("version", version).Json();
  return reply.size() <= kMaxReplyBytes ? reply : ErrorReply(Failure(HostError::Internal));
}

HostFailure CaptureHost::Deliver(unsigned message, std::int32_t sender, const std::string& block,
                                 long long& result) {
  // The window first: without a service manager no section is made.
  if (!channel.FindServiceManagerWindow(WindowTitle(settings.ReadWebpageConfig("productName"))))
    return Failure(HostError::NotRunning);
  std::uint32_t error = 0;
  switch (channel.CreateSection(CaptureBlockName(sender), block, error)) {
    case SectionResult::Created:
      break;
    case SectionResult::AlreadyExists:
      // Another request of the same tab (or an old toolbar with this number)
      // is being handed over: its section is not ours to write. The service
      // manager answers within moments, so the user simply tries again.
      return Failure(HostError::Busy);
    case SectionResult::Failed:
      return Failure(HostError::SectionFailed, error);
  }
  // The section stays until the send has returned: the service manager reads
  // it while it handles the message.
  SectionCloser closer(channel);
  switch (channel.SendToWindow(message, sender, result, error)) {
    case SendResult::Answered:
      return {};
    case SendResult::TimedOut:
      return Failure(HostError::TimedOut);
    case SendResult::NoWindow:
      return Failure(HostError::NotRunning);
    case SendResult::Refused:
      return Failure(HostError::Refused);
    case SendResult::Failed:
      break;
  }
  return Failure(HostError::SendFailed, error);
}
