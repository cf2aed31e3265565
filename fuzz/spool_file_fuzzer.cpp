// Fuzz target of the page spool's file parser: a file reads as a page only
// when it is exactly the bytes that page is written as, a file that does not
// read leaves the page untouched, and every page is read back as written.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "page_spool.h"

namespace {

bool SamePage(const SpooledPage& a, const SpooledPage& b) {
  return a.page.mode == b.page.mode && a.page.url == b.page.url && a.page.title == b.page.title &&
         a.page.content == b.page.content && a.sessionId == b.sessionId;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  if (provider.ConsumeBool()) {
    // Any bytes as a file.
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    SpooledPage page;
    page.sessionId = "untouched";
    const SpooledPage before = page;
    if (ParseSpoolFile(bytes, page))
      FUZZ_CHECK(SpoolFileBytes(page.page, page.sessionId) == bytes);
    else
      FUZZ_CHECK(SamePage(page, before));
    return 0;
  }
  // Any page, written and read back.
  SpooledPage written;
  written.sessionId = provider.ConsumeRandomLengthString(64);
  written.page.mode = provider.ConsumeRandomLengthString(4);
  written.page.url = provider.ConsumeRandomLengthString(256);
  written.page.title = provider.ConsumeRandomLengthString(256);
  written.page.content = provider.ConsumeRemainingBytesAsString();
  SpooledPage read;
  FUZZ_CHECK(ParseSpoolFile(SpoolFileBytes(written.page, written.sessionId), read));
  FUZZ_CHECK(SamePage(read, written));
  return 0;
}
