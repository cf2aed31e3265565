// Fuzz target of the request that the proxy tool's elevated copy reads from
// a section any program of the user may have written: decoding never reads
// out of bounds, and what it accepts is exactly the encoding of what it
// gives (the bytes up to the request's own size), so nothing is accepted
// that the tool could not have sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "proxy_save_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string received(reinterpret_cast<const char*>(data), size);
  const auto request = DecodeProxySaveRequest(received);
  if (!request) return 0;
  const std::string encoded = EncodeProxySaveRequest(request->resolvedPath, request->fields);
  FUZZ_CHECK(encoded.size() <= received.size());
  FUZZ_CHECK(received.compare(0, encoded.size(), encoded) == 0);
  FUZZ_CHECK(request->fields.m_bUseProxy == 0 || request->fields.m_bUseProxy == 1);
  return 0;
}
