// Base64 of RFC 4648: standard alphabet, "=" padding, no line breaks.
#pragma once

#include <string>
#include <string_view>

// Encodes the bytes; the unused bits of the last group are zero.
std::string Base64Encode(std::string_view bytes);
