// Building the record entry body and reading the error element of a reply.
#include "record_entry.h"

#include <string_view>

namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><entry xmlns:xsi=\""
    "http://www.w3.org/2001/XMLSchema-instance"
    "\"><id></id><content type=\"xml\"><record formId=\"";
static_assert(kHead.size() == 144);

constexpr std::string_view kCdataEnd = "]]>";
constexpr std::string_view kCdataSplit = "]]]]><![CDATA[>";

void AppendCdata(std::string& body, const std::string& text) {
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(kCdataEnd, start)) != std::string::npos; start = found + 3) {
    body.append(text, start, found - start);
    body += kCdataSplit;
  }
  body.append(text, start, std::string::npos);
}

// <name><![CDATA[text]]></name>
void AppendElement(std::string& body, const std::string& name, const std::string& text) {
  body += '<';
  body += name;
  body += "><![CDATA[";
  AppendCdata(body, text);
  body += "]]></";
  body += name;
  body += '>';
}

}  // namespace

std::string RecordCreationUrl(const std::string& formUrl) {
  return formUrl + "/records?serviceId=" + kServiceId;
}

std::string CdataText(const std::string& text) {
  std::string result;
  AppendCdata(result, text);
  return result;
}

std::string BuildEntryXml(const std::string& formId, const PageFieldNames& fields,
                          const CapturedPage& page) {
  std::string body;
  // Room for everything but CDATA splits: a large page is then copied once.
  body.reserve(kHead.size() + formId.size() + 3 * fields.contentField.size() + page.content.size() +
               2 * fields.titleField.size() + page.title.size() + 2 * fields.urlField.size() +
               page.url.size() + 160);
  body += kHead;
  body += formId;
  body += "\"><";
  body += fields.contentField;
  body += " attachment=\"true\"><![CDATA[0\r\n";
  AppendCdata(body, page.content);
  body += "]]></";
  body += fields.contentField;
  body += '>';
  if (!fields.titleField.empty()) AppendElement(body, fields.titleField, page.title);
  if (!fields.urlField.empty()) AppendElement(body, fields.urlField, page.url);
  body += "</record></content></entry>";
  return body;
}

std::optional<std::string> FindErrorInfo(const std::string& reply) {
  constexpr std::string_view kOpen = "<error><info>";
  const std::size_t start = reply.find(kOpen);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t end = reply.find("</info></error>");
  if (end == std::string::npos || end < start + kOpen.size()) return std::string();
  return reply.substr(start + kOpen.size(), end - start - kOpen.size());
}
