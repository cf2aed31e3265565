// Fuzz target of the record body: whatever the captured texts and field
// names, the body is well-formed XML (read by expat) whose field elements
// hold exactly the captured texts.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz_check.h"
#include "record_entry.h"
#include "record_fields.h"

namespace {

// UTF-8 text of characters XML 1.0 allows, mostly ASCII so that "]]>" turns
// up, without CR (a parser reads CR LF as LF, so the texts would not compare).
std::string XmlText(FuzzedDataProvider& provider, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length && provider.remaining_bytes() > 0; ++i) {
    char32_t c = provider.ConsumeBool() ? provider.ConsumeIntegralInRange<char32_t>(0x20, 0x7E)
                                        : provider.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
    const bool allowed = c == '\t' || c == '\n' || (c >= 0x20 && c < 0xD800) ||
                         (c >= 0xE000 && c < 0xFFFE) || c >= 0x10000;
    if (!allowed) continue;
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | c >> 18);
      text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // Field names come from the form definition: XML names of the web application.
  const PageFieldNames names{"c", provider.ConsumeBool() ? "t" : "", provider.ConsumeBool() ? "u" : ""};
  CapturedPage page;
  page.url = XmlText(provider, provider.ConsumeIntegralInRange<std::size_t>(0, 100));
  page.title = XmlText(provider, provider.ConsumeIntegralInRange<std::size_t>(0, 100));
  page.content = XmlText(provider, SIZE_MAX);

  const std::string body = BuildEntryXml("f1", names, page);
  std::map<std::string, std::string> fields;
  FUZZ_CHECK(ParsedRecordFields(body, fields));
  FUZZ_CHECK(fields["c"] == "0\n" + page.content);
  if (!names.titleField.empty()) FUZZ_CHECK(fields["t"] == page.title);
  if (!names.urlField.empty()) FUZZ_CHECK(fields["u"] == page.url);
  return 0;
}
