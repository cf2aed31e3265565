// The request that the user's tool hands to its elevated copy: the path of
// system.config the tool resolved and the proxy field set, in a small
// versioned binary form that the copy checks before it uses anything.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "proxy_fields.h"

// The largest request a copy reads; a real one is far smaller.
inline constexpr std::size_t kMaxSaveRequestSize = 64 * 1024;

struct ProxySaveRequest {
  std::string resolvedPath;  // only compared with the copy's own file, never written to
  ProxyFields fields;        // use-proxy flag and the twelve texts
};

// "VPXS", version 1, the whole request's size, then fourteen texts, each as
// its byte count and its bytes: the path, "true" or "false", and the twelve
// texts in file order. Numbers are 32-bit little-endian.
std::string EncodeProxySaveRequest(const std::string& resolvedPath, const ProxyFields& fields);

// The request at the start of `received` (a section is whole pages long:
// what follows the request's own size is not looked at), or nothing unless
// it is exactly what the encoding above gives: the marker and version 1, a
// size within what was received, fourteen texts that fit (the path shorter
// than a full path may be, the others no longer than a settings line), none
// holding a zero byte, the flag "true" or "false", and nothing between the
// last text and the size.
std::optional<ProxySaveRequest> DecodeProxySaveRequest(const std::string& received);
