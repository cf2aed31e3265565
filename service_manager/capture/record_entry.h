// The record entry that the REST service takes, and the error element of
// its replies.
#pragma once

#include <optional>
#include <string>

#include "captured_page.h"
#include "form_lookup.h"

// The service identifier that the REST service knows the service manager by.
inline constexpr char kServiceId[] = "7c4e19b3-5a0d-4f62-b8e7-3d91c0a6f258";

// `formUrl` + "/records?serviceId=" + the service identifier.
std::string RecordCreationUrl(const std::string& formUrl);

// The text as the content of CDATA sections: each "]]>" in it ends one
// section and starts the next ("]]" + "]]><![CDATA[" + ">"), and each
// character that XML 1.0 forbids (C0 controls but tab, LF and CR; U+FFFE,
// U+FFFF; surrogates) or ill-formed UTF-8 byte sequence becomes U+FFFD, so
// that a parser takes the text and reads back the text with those marks.
// Every other byte stays as it stands.
std::string CdataText(const std::string& text);

// The POST body for the page: one line of UTF-8, the fixed 144-byte head,
// then the content element (attribute attachment="true", its text "0" CR LF
// followed by the content, in UTF-8 whatever code page it is held in), the
// title element when `titleField` is named and the URL element when
// `urlField` is named, each value in CDATA as CdataText gives it. Nothing
// else is escaped.
std::string BuildEntryXml(const std::string& formId, const PageFieldNames& fields,
                          const CapturedPage& page);

// The text between "<error><info>" and "</info></error>" (searched from the
// start); empty when the closing tags are missing or come first. Nothing when
// the reply holds no "<error><info>".
std::optional<std::string> FindErrorInfo(const std::string& reply);
