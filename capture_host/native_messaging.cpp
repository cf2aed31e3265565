// Reading and writing length-prefixed messages, with short reads looped over.
#include "native_messaging.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads exactly `size` bytes unless the input ends first: how many were read.
std::size_t ReadFully(ByteInput& input, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t got = input.Read(buffer + done, size - done);
    if (got == 0) break;
    done += got;
  }
  return done;
}

// Reads and drops `size` bytes: true when they were all there.
bool SkipBytes(ByteInput& input, std::size_t size) {
  char buffer[65536];
  while (size > 0) {
    const std::size_t got = ReadFully(input, buffer, std::min(size, sizeof buffer));
    if (got == 0) return false;
    size -= got;
  }
  return true;
}

}  // namespace

FrameStatus ReadFrame(ByteInput& input, std::string& request) {
  char header[sizeof(std::uint32_t)];
  const std::size_t headerBytes = ReadFully(input, header, sizeof header);
  if (headerBytes == 0) return FrameStatus::EndOfInput;
  if (headerBytes < sizeof header) return FrameStatus::Truncated;
  std::uint32_t length = 0;
  std::memcpy(&length, header, sizeof length);  // the machine's byte order
  if (length > kMaxRequestBytes) {
    // Skipped, so that the next request is read from its own start.
    SkipBytes(input, length);
    return FrameStatus::TooLarge;
  }
  request.resize(length);
  if (ReadFully(input, request.data(), length) < length) {
    std::string().swap(request);
    return FrameStatus::Truncated;
  }
  return FrameStatus::Request;
}

bool WriteFrame(ByteOutput& output, std::string_view json) {
  if (json.size() > kMaxReplyBytes) return false;
  const auto length = static_cast<std::uint32_t>(json.size());
  std::string frame(sizeof length, '\0');
  std::memcpy(frame.data(), &length, sizeof length);
  frame.append(json);
  return output.Write(frame.data(), frame.size());
}
