// The host's requests: one JSON object each, named by its "message" field.
//   {"message":"hello"}
//   {"message":"autosave","sender":N,"mode":"0"|"1","url":U,"title":T,"content":C}
//   {"message":"open","sender":N,"mode":"0"|"1","url":U,"title":T,"cookies":K}
//   {"message":"add","sender":N,"cookies":K}
//   {"message":"refresh","sender":N,"cookies":K}
//   {"message":"clear","sender":N}
// N is a signed 32-bit integer (the browser tab's id); other fields are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host_errors.h"

enum class RequestMessage { Hello, Autosave, Open, Add, Refresh, Clear };

// The texts are views into the JSON text they were parsed from, decoded
// there in place: they live as long as it does and is left alone.
struct HostRequest {
  RequestMessage message = RequestMessage::Hello;
  std::int32_t sender = 0;
  std::string_view mode;
  std::string_view url;
  std::string_view title;
  std::string_view content;
  std::string_view cookies;
};

// Parses and checks one request's JSON text, decoding its strings where they
// stand (`json` is rewritten; a page of many megabytes is neither copied nor
// held twice). On success `request` holds the fields its message uses (the
// others stay empty), all well-formed UTF-8, and url, title and cookies hold
// neither CR LF nor NUL; on failure what is wrong, and `request` is of no use.
HostFailure ParseHostRequest(std::string& json, HostRequest& request);
