// The host's standard input and output as the browser gives them: pipes,
// read and written through their handles, so that every byte passes as it is
// (the C runtime's text mode would turn LF into CR LF and stop at Ctrl+Z).
#pragma once

#include "native_messaging.h"

class StandardInput final : public ByteInput {
 public:
  std::size_t Read(char* buffer, std::size_t size) override;
};

class StandardOutput final : public ByteOutput {
 public:
  bool Write(const char* data, std::size_t size) override;
};
