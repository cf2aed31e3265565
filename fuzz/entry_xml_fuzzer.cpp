// Fuzz target of the record body: whatever bytes the captured texts hold, the
// body is well-formed XML (read by expat) whose field elements hold exactly
// the captured texts, each forbidden character and ill-formed byte sequence
// in them read back as U+FFFD; and the one-pass CDATA text is that of a plain
// reading of the rules. A GB18030 content converted while the body is built
// gives the body of the content converted whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "cdata_reference.h"
#include "fuzz_check.h"
#include "record_entry.h"
#include "record_fields.h"

namespace {

const std::string kMark = "\xEF\xBF\xBD";  // U+FFFD

void AppendUtf8(std::string& text, char32_t c) {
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

// A captured text and what a parser must read back from its body, built
// piece by piece: characters (surrogates encoded as three bytes, as some
// converters write them), mostly ASCII so that "]]>" turns up, and single
// bytes that never start a UTF-8 sequence. CR is left out: a parser reads it
// as LF, so the texts would not compare.
struct Text {
  std::string captured;
  std::string readBack;
};

Text XmlText(FuzzedDataProvider& provider, std::size_t length) {
  Text text;
  for (std::size_t i = 0; i < length && provider.remaining_bytes() > 0; ++i) {
    switch (provider.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
      case 1: {
        const char c = static_cast<char>(provider.ConsumeIntegralInRange<int>(0, 0x7F));
        if (c == '\r') break;
        text.captured += c;
        const bool allowed = c >= 0x20 || c == '\t' || c == '\n';
        text.readBack += allowed ? std::string(1, c) : kMark;
        break;
      }
      case 2: {
        const char32_t c = provider.ConsumeIntegralInRange<char32_t>(0x80, 0x10FFFF);
        AppendUtf8(text.captured, c);
        const bool allowed = (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
        if (allowed)
          AppendUtf8(text.readBack, c);
        else
          text.readBack += kMark;
        break;
      }
      default: {
        // A continuation byte on its own, C0, C1 or F5..FF.
        const auto byte = provider.ConsumeIntegralInRange<unsigned char>(0x80, 0xCC);
        text.captured += static_cast<char>(byte <= 0xC1 ? byte : byte + 0x33);
        text.readBack += kMark;
        break;
      }
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  // Field names come from the form definition: XML names of the web application.
  const PageFieldNames names{"c", provider.ConsumeBool() ? "t" : "", provider.ConsumeBool() ? "u" : ""};
  const Text url = XmlText(provider, provider.ConsumeIntegralInRange<std::size_t>(0, 100));
  const Text title = XmlText(provider, provider.ConsumeIntegralInRange<std::size_t>(0, 100));
  const Text content = XmlText(provider, SIZE_MAX);

  const std::string body = BuildEntryXml("f1", names, {"0", url.captured, title.captured, content.captured});
  std::map<std::string, std::string> fields;
  FUZZ_CHECK(ParsedRecordFields(body, fields));
  FUZZ_CHECK(fields["c"] == "0\n" + content.readBack);
  if (!names.titleField.empty()) FUZZ_CHECK(fields["t"] == title.readBack);
  if (!names.urlField.empty()) FUZZ_CHECK(fields["u"] == url.readBack);

  // The input's own bytes as a page, with sequences cut anywhere: still a
  // body the server can read.
  const std::string raw(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(CdataText(raw) == cdata_reference::CdataText(raw));
  FUZZ_CHECK(CdataText(content.captured) == cdata_reference::CdataText(content.captured));
  std::map<std::string, std::string> rawFields;
  FUZZ_CHECK(ParsedRecordFields(BuildEntryXml("f1", {"c", "t", "u"}, {"0", raw, raw, raw}), rawFields));
  // The same bytes as the toolbar's GB18030 content, converted while the
  // body is built: the body of the content converted whole.
  const CapturedPage fromToolbar{"0", "u", "t", raw, CodePage::Gb18030};
  const CapturedPage converted{"0", "u", "t", ContentInUtf8(fromToolbar)};
  FUZZ_CHECK(BuildEntryXml("f1", names, fromToolbar) == BuildEntryXml("f1", names, converted));
  return 0;
}
