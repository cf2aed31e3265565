// Plain-text searches in the default-form and form-definition replies.
#include "form_lookup.h"

#include <string_view>

namespace {

// The text between `open` and `close`, both searched from `from`; empty when
// either is missing or the closing tag comes first.
std::string Between(const std::string& text, std::size_t from, std::string_view open,
                    std::string_view close) {
  const std::size_t start = text.find(open, from);
  const std::size_t end = text.find(close, from);
  if (start == std::string::npos || end == std::string::npos || end < start + open.size()) return {};
  return text.substr(start + open.size(), end - start - open.size());
}

// The value of the attribute introduced by `search` (which ends in the
// opening double quote) inside `element`; empty when absent or unterminated.
std::string AttributeValue(std::string_view element, std::string_view search) {
  const std::size_t found = element.find(search);
  if (found == std::string_view::npos) return {};
  const std::size_t start = found + search.size();
  const std::size_t end = element.find('"', start);
  if (end == std::string_view::npos) return {};
  return std::string(element.substr(start, end - start));
}

// The first "<field" ... "</field" element that mentions "webpage".
std::optional<std::string_view> FindPageFieldElement(const std::string& reply) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t start = reply.find("<field", at);
    if (start == std::string::npos) return std::nullopt;
    // An element that is never closed is not a field element.
    const std::size_t end = reply.find("</field", start + 6);
    if (end == std::string::npos) return std::nullopt;
    const std::string_view element(reply.data() + start, end - start);
    if (element.find("webpage") != std::string_view::npos) return element;
    at = end;
  }
}

}  // namespace

std::optional<DefaultForm> FindDefaultForm(const std::string& reply) {
  const std::size_t found = reply.find("<default>");
  if (found == std::string::npos) return std::nullopt;
  return DefaultForm{Between(reply, found, "<formId>", "</formId>"),
                     Between(reply, found, "<spaceId>", "</spaceId>")};
}

std::string FormUrl(const std::string& serverAddress, const DefaultForm& form) {
  return "http://" + serverAddress + "/vellumo/service/s/" + form.spaceId + "/forms/" + form.formId;
}

std::optional<PageFieldNames> FindPageField(const std::string& reply) {
  const std::optional<std::string_view> element = FindPageFieldElement(reply);
  if (!element) return std::nullopt;
  return PageFieldNames{AttributeValue(*element, " name=\""),
                        AttributeValue(*element, "titlefieldname=\""),
                        AttributeValue(*element, "urlfieldname=\"")};
}
