// Tests of the searches in the default-form and form-definition replies.
#include "form_lookup.h"

#include <gtest/gtest.h>

namespace {

// The formId in front of the default element must be passed over: the result is f-1, not "other".
TEST(DefaultFormLookup, CutsBothIdsFromTheDefaultElement) {
  const auto form = FindDefaultForm(
      "<formId>other</formId><default><spaceId>s-1</spaceId><formId>f-1</formId></default>");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->formId, "f-1");
  EXPECT_EQ(form->spaceId, "s-1");
  EXPECT_EQ(FormUrl("127.0.0.1:8087", *form), "http://127.0.0.1:8087/vellumo/service/s/s-1/forms/f-1");
}

TEST(DefaultFormLookup, FindsNothingWithoutTheDefaultElement) {
  EXPECT_FALSE(FindDefaultForm("<html>login</html><formId>f</formId>"));
  EXPECT_FALSE(FindDefaultForm(""));
}

// The default element alone is enough for a result. Here the closing formId tag stands before the
// opening one and spaceId is not closed at all, so both ids come out empty instead of holding a
// stray "f" or "s".
TEST(DefaultFormLookup, IdsWithMissingOrMisorderedTagsAreEmpty) {
  const auto form = FindDefaultForm("<default></formId><formId>f<spaceId>s");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->formId, "");
  EXPECT_EQ(form->spaceId, "");
}

struct FieldCase {
  const char* name;
  const char* reply;
  bool found;
  PageFieldNames fields;
};

class PageFieldLookup : public ::testing::TestWithParam<FieldCase> {};

TEST_P(PageFieldLookup, TakesTheNamesFromTheFirstFieldElementMentioningWebpage) {
  const auto fields = FindPageField(GetParam().reply);
  ASSERT_EQ(fields.has_value(), GetParam().found);
  // Where no field is expected there is nothing to compare, and reading the empty optional would
  // be undefined.
  if (!fields) return;
  EXPECT_EQ(fields->contentField, GetParam().fields.contentField);
  EXPECT_EQ(fields->titleField, GetParam().fields.titleField);
  EXPECT_EQ(fields->urlField, GetParam().fields.urlField);
}

// The names must come from inside one field element. The title and URL names of a following
// element are not borrowed, "xname" does not pass for "name", and a value whose closing quote lies
// behind the closing field tag counts as empty. A "webpage" in the form tag, or in a field without
// its closing tag, gives no result at all, which differs from a result with empty names.
INSTANTIATE_TEST_SUITE_P(
    Replies, PageFieldLookup,
    ::testing::Values(
        FieldCase{"TheStandInsForm",
                  "<form id=\"f\"><fields><field name=\"remark\" type=\"text\"></field>"
                  "<field name=\"pagecontent\" type=\"webpage\" titlefieldname=\"pagetitle\" "
                  "urlfieldname=\"pageurl\"></field><field name=\"pagetitle\"></field></fields></form>",
                  true,
                  {"pagecontent", "pagetitle", "pageurl"}},
        FieldCase{"NoTitleOrUrlField",
                  "<field type=\"webpage\" name=\"c\"></field>"
                  "<field name=\"x\" titlefieldname=\"other\" urlfieldname=\"other\"></field>",
                  true,
                  {"c", "", ""}},
        FieldCase{"NoNameAttribute", "<field type=\"webpage\" xname=\"c\"></field><field name=\"d\"></field>",
                  true, {"", "", ""}},
        FieldCase{"UnterminatedValue", "<field type=\"webpage\" name=\"c></field>\"", true, {"", "", ""}},
        FieldCase{"NoWebpageAtAll", "<field name=\"c\"></field>", false, {}},
        FieldCase{"WebpageOutsideAnyField",
                  "<form type=\"webpage\" name=\"x\" titlefieldname=\"y\"><field name=\"c\"></field></form>",
                  false, {}},
        FieldCase{"FieldNeverClosed", "<field name=\"c\" type=\"webpage\">", false, {}},
        FieldCase{"Empty", "", false, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
