// Reading the web application's replies that name the default form for
// captured pages and the fields of that form that take the page.
#pragma once

#include <optional>
#include <string>

// The default form, as cut from the entry page's reply.
struct DefaultForm {
  std::string formId;
  std::string spaceId;
};

// The names of the form's fields that take content, title and URL; title
// and URL may be empty (no such field).
struct PageFieldNames {
  std::string contentField;
  std::string titleField;
  std::string urlField;
};

// The ids between "<formId>" and "</formId>" and between "<spaceId>" and
// "</spaceId>", each tag searched from "<default>" on. Nothing without
// "<default>"; an id whose tags are missing or out of order is empty.
std::optional<DefaultForm> FindDefaultForm(const std::string& reply);

// "http://" + server address + "/vellumo/service/s/" + space + "/forms/" + form.
std::string FormUrl(const std::string& serverAddress, const DefaultForm& form);

// The page field of a form definition: the first element running from
// "<field" to the next "</field" whose text contains "webpage"; its
// attributes name=, titlefieldname= and urlfieldname= (values between double
// quotes) give the three names. Nothing when no field element contains
// "webpage" (a mention elsewhere names no fields). An attribute that the
// element lacks, or whose closing quote is missing, gives an empty name:
// attributes of other elements are never taken for it.
std::optional<PageFieldNames> FindPageField(const std::string& reply);
