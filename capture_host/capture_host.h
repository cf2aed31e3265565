// The native messaging host: reads the browser extension's requests, hands
// each to the service manager through the toolbar channel and answers with
// one JSON reply. It keeps no state between requests.
#pragma once

#include <string>

#include "channel_sender_port.h"
#include "host_request.h"
#include "native_messaging.h"
#include "product_settings.h"

class CaptureHost {
 public:
  // `settings` are the service manager's (webpage.config's productName and
  // path1); `version` is what hello reports.
  CaptureHost(const ProductSettings& settings, ChannelSenderPort& channel, std::string version)
      : settings(settings), channel(channel), version(std::move(version)) {}

  // Answers every request of `input` until it ends, one reply each on
  // `output`. A request past the end of the input is answered and ends it;
  // so does an output that fails.
  void Serve(ByteInput& input, ByteOutput& output);

  // The reply to one request's JSON text (taken, so that a large page can be
  // freed as soon as it is encoded):
  //   {"ok":true,"result":R}, R the message's return value,
  //   {"ok":true,"server":S,"version":V} for hello,
  //   {"ok":false,"error":"<text for the user>"}.
  std::string Answer(std::string json);

 private:
  std::string Hello() const;
  HostFailure Deliver(unsigned message, std::int32_t sender, const std::string& block, long long& result);

  const ProductSettings& settings;
  ChannelSenderPort& channel;
  std::string version;
};

// The error reply of `failure`.
std::string ErrorReply(const HostFailure& failure);
