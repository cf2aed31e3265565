// Fuzz target of reading the web application's replies: the default form,
// the page field of a form definition and the error element. Whatever the
// reply, every text taken from it is a piece of it found between its tags
// or quotes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "form_lookup.h"
#include "fuzz_check.h"
#include "record_entry.h"

namespace {

void CheckBetween(const std::string& reply, const std::string& open, const std::string& text,
                  const std::string& close) {
  FUZZ_CHECK(reply.find(open + text + close) != std::string::npos);
}

void CheckQuoted(const std::string& reply, const std::string& text) {
  if (text.empty()) return;
  FUZZ_CHECK(text.find('"') == std::string::npos);
  FUZZ_CHECK(reply.find('"' + text + '"') != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);

  if (const auto form = FindDefaultForm(reply)) {
    FUZZ_CHECK(reply.find("<default>") != std::string::npos);
    if (!form->formId.empty()) CheckBetween(reply, "<formId>", form->formId, "</formId>");
    if (!form->spaceId.empty()) CheckBetween(reply, "<spaceId>", form->spaceId, "</spaceId>");
  }
  if (const auto fields = FindPageField(reply)) {
    FUZZ_CHECK(reply.find("webpage") != std::string::npos);
    CheckQuoted(reply, fields->contentField);
    CheckQuoted(reply, fields->titleField);
    CheckQuoted(reply, fields->urlField);
  }
  if (const auto info = FindErrorInfo(reply)) {
    if (!info->empty()) CheckBetween(reply, "<error><info>", *info, "</info></error>");
  }
  return 0;
}
