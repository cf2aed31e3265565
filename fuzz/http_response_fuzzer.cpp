// Fuzz target of reading an HTTP response: whatever the body and however the
// reads cut it, the result is the body's lines each ended by CR LF; a read
// that fails keeps exactly the complete lines read before it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fake_internet.h"
#include "fuzz_check.h"
#include "internet_session.h"

namespace {

// Every line of `body` with its LF replaced by CR LF; an unterminated last
// line gets one only when `whole` (the body was read to its end).
std::string Expected(const std::string& body, bool whole) {
  std::string text;
  std::size_t start = 0;
  for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1)
    text += body.substr(start, end - start) + "\r\n";
  if (whole && start < body.size()) text += body.substr(start) + "\r\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  FakeInternet internet;
  internet.piece = provider.ConsumeIntegralInRange<std::size_t>(1, 5000);
  internet.readsBeforeFailure = provider.ConsumeIntegralInRange<int>(-1, 20);
  internet.status = provider.ConsumeIntegral<std::int32_t>();
  internet.body = provider.ConsumeRemainingBytesAsString();

  std::int32_t status = 0;
  std::string body;
  std::uint32_t error = 0;
  const bool read = ReadResponse(internet, 0x200, &status, &body, &error);
  FUZZ_CHECK(status == internet.status);
  if (read) {
    FUZZ_CHECK(body == Expected(internet.body, true));
  } else {
    FUZZ_CHECK(error == internet.error);
    const std::size_t served = std::min(internet.body.size(),
                                        internet.piece * static_cast<std::size_t>(internet.readsBeforeFailure));
    FUZZ_CHECK(body == Expected(internet.body.substr(0, served), false));
  }
  return 0;
}
