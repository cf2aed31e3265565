// The browsers' native messaging framing: each message is a 32-bit length in
// the machine's byte order followed by that many bytes of UTF-8 JSON, in both
// directions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The largest request a browser sends to its host (64 MiB).
inline constexpr std::uint32_t kMaxRequestBytes = 64u * 1024 * 1024;
// The largest reply a browser takes from its host (1 MiB).
inline constexpr std::uint32_t kMaxReplyBytes = 1024u * 1024;

// Where the requests come from (the host's standard input).
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  // Reads up to `size` bytes into `buffer`: how many were read, 0 only at the
  // end of the input (or when it cannot be read any further). Fewer than
  // `size` is no sign of the end: a pipe hands over what it has.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// Where the replies go (the host's standard output).
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // Writes all `size` bytes; false when they could not all be written.
  virtual bool Write(const char* data, std::size_t size) = 0;
};

enum class FrameStatus {
  Request,     // a whole request was read
  EndOfInput,  // the input ended cleanly between two requests
  TooLarge,    // its length is over kMaxRequestBytes; its bytes were skipped
  Truncated,   // the input ended inside the length or inside the request
};

// Reads the next request into `request` (its JSON bytes, unchecked). After
// TooLarge the input stands at the next request (or at its end); after
// Truncated it is used up.
FrameStatus ReadFrame(ByteInput& input, std::string& request);

// Writes `json` with its length in front in one piece; false when the output
// failed or `json` is longer than kMaxReplyBytes (nothing is written then).
bool WriteFrame(ByteOutput& output, std::string_view json);
