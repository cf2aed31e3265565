// Fuzz target of the session cookie search: the value is always a piece of
// the cookie string after the name searched for, and holds no ";", CR or LF.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "server_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string name = provider.ConsumeBool() ? "JSESSIONID" : provider.ConsumeRandomLengthString(12);
  const std::string cookies = provider.ConsumeRemainingBytesAsString();
  const std::string value = GetCookieValue(cookies, name);
  if (value.empty()) return 0;
  FUZZ_CHECK(value.find_first_of(";\r\n") == std::string::npos);
  FUZZ_CHECK(cookies.find(value, cookies.find(name)) != std::string::npos);
  return 0;
}
