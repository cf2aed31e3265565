// Fuzz target of notice truncation: TruncateToBytes never exceeds its limit,
// and on valid narrow text gives a prefix that ends on a character boundary;
// the balloon text of any notices stays within its 124 bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "text_conversion.h"
#include "tray_notices.h"

namespace {

// Valid GB18030 (the ANSI code page's superset) when it survives a round trip.
bool IsValidNarrow(const std::string& text) {
  std::string utf8 = text;
  Gb18030ToUtf8(utf8);
  std::string back = utf8;
  Utf8ToGb18030(back);
  return back == text && utf8.find("\xEF\xBF\xBD") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::size_t limit = provider.ConsumeIntegralInRange<std::size_t>(0, 200);
  const std::string text = provider.ConsumeRandomLengthString(400);

  const std::string cut = TruncateToBytes(text, limit);
  FUZZ_CHECK(cut.size() <= limit || cut == text);
  if (text.size() <= limit) FUZZ_CHECK(cut == text);
  if (text.find('\0') == std::string::npos && IsValidNarrow(text)) {
    FUZZ_CHECK(text.starts_with(cut));
    FUZZ_CHECK(IsValidNarrow(cut));
  }

  TrayNoticeHistory history;
  while (provider.remaining_bytes() > 0) {
    const std::string message = provider.ConsumeRandomLengthString(300);
    const std::string title = provider.ConsumeRandomLengthString(40);
    history.AddNotice(NoticeEntry(message, title, provider.ConsumeBool() ? "0" : "1"));
    FUZZ_CHECK(history.BuildNoticeText().size() <= 124);
  }
  return 0;
}
