// The browser's side of native messaging for the capture host's tests: a
// request framed as the browser sends it, and the replies read back out of
// what the host wrote.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "utf8.h"

// The JSON text behind its 32-bit length in the machine's byte order.
inline std::string Frame(const std::string& json) {
  const auto length = static_cast<std::uint32_t>(json.size());
  std::string frame(4, '\0');
  std::memcpy(frame.data(), &length, 4);
  return frame + json;
}

// The replies' JSON texts, each checked to be framed whole: a cut length or
// reply stands as "<cut length>" or "<cut reply>" alone.
inline std::vector<std::string> FramedReplies(const std::string& bytes) {
  std::vector<std::string> replies;
  for (std::size_t at = 0; at < bytes.size();) {
    std::uint32_t length = 0;
    if (bytes.size() - at < 4) return {"<cut length>"};
    std::memcpy(&length, bytes.data() + at, 4);
    if (bytes.size() - at - 4 < length) return {"<cut reply>"};
    replies.push_back(bytes.substr(at + 4, length));
    at += 4 + length;
  }
  return replies;
}

// The host's reply to a request it refuses, with the text for the user.
inline std::string ErrorReply(std::u8string_view text) { return R"({"ok":false,"error":")" + Utf8(text) + R"("})"; }
