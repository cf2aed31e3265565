// What can go wrong with a request, and the text the user reads for it.
#pragma once

#include <cstdint>
#include <string>

enum class HostError {
  None,
  // The request itself.
  RequestTooLarge,   // its length is over the browsers' 64 MiB
  RequestTruncated,  // the input ended before the request did
  NotUtf8,
  BrokenJson,
  NotAnObject,
  MissingField,     // `field` names it
  MistypedField,    // `field` names it
  SenderOutOfRange,
  BadMode,
  FieldBreaksBlock,  // `field` holds CR LF or NUL, which would cut the block
  UnknownMessage,
  // The page.
  PageTooLarge,
  CharactersLost,  // the system cannot write some characters in GB18030
  // The channel.
  NotRunning,
  Busy,  // a section of the sender's name exists already
  TimedOut,
  Refused,  // the system kept the message from the window
  SectionFailed,  // `code` is the system's error
  SendFailed,     // `code` is the system's error
  Internal,
};

struct HostFailure {
  HostError error = HostError::None;
  std::string field;
  std::uint32_t code = 0;

  explicit operator bool() const { return error != HostError::None; }
};

// The failure in Chinese for the user, UTF-8.
std::string ErrorText(const HostFailure& failure);
