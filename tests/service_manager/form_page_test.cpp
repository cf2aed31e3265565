// Tests of the form window's page rules against a fake document and window.
#include "form_page.h"

#include <gtest/gtest.h>

#include "fake_form_window.h"

namespace {

// Document and window write to one log, so the tests can check the order of field changes,
// scripts, timers and notices across both.
class FormPageTest : public ::testing::Test {
 protected:
  FormPageTest() { document.AddEntryPageFields(); }

  // The events since the last call.
  EventLog Events() {
    // Swapping empties the log, so each check sees just what happened since the one before. A call
    // whose result is dropped serves to clear it.
    EventLog events;
    events.swap(log);
    return events;
  }

  // Declared first because the document and the window keep writing to it; the page in turn is
  // built on those two.
  EventLog log;
  FakeDocument document{log};
  FakePageWindow window{log};
  FormPage page{document, window};
};

TEST(ElementValues, NamesMatchExactlyAndTagsAfterLowerCasing) {
  EventLog log;
  FakeDocument document(log);
  // For an input named "webpageurl" just the first and fourth elements match. The others differ in
  // the name's letter case, the tag, or a trailing space in the name.
  document.elements = {{"INPUT", "webpageurl", "a"},      {"input", "WebPageUrl", "b"},
                       {"TEXTAREA", "webpageurl", "c"},   {"Input", "webpageurl", "d"},
                       {"DIV", "webpageurl", "e"},        {"INPUT", "webpageurl ", "f"}};
  EXPECT_EQ(GetElementValue(document, "input", "webpageurl"), "d");  // the last match
  EXPECT_EQ(GetElementValue(document, "textarea", "webpageurl"), "c");
  EXPECT_EQ(GetElementValue(document, "input", "nosuch"), "");
  EXPECT_EQ(GetElementValue(document, "div", "webpageurl"), "");  // only inputs and text areas

  // Writing differs from reading: it sets every match, here two, while GetElementValue returns the
  // last one.
  SetElementValue(document, "input", "webpageurl", "新");
  EXPECT_EQ(log, (EventLog{"set webpageurl=新", "set webpageurl=新"}));
  EXPECT_EQ(document.elements[1].value, "b");
  EXPECT_EQ(document.elements[2].value, "c");
  EXPECT_EQ(document.elements[5].value, "f");

  FakeDocument empty(log);  // no document: nothing, empty text
  EXPECT_EQ(GetElementValue(empty, "input", "webpageurl"), "");
}

// The texts are there before the entry page loads. Loading then calls setoutvar and starts timer
// 12 for 4000 ms, and the fields stay untouched until it fires.
TEST_F(FormPageTest, FreshWindowCallsSetoutvarOnLoadAndFillsFourSecondsLater) {
  page.SetPageTexts("http://x/", "标题", "内容");
  page.OnDocumentComplete("http://srv/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1");
  EXPECT_EQ(page.PageReady(), "1");
  EXPECT_EQ(Events(), (EventLog{"script setoutvar() javascript", "start 12 4000"}));
  EXPECT_EQ(document.ValueOf("webpagecontent"), "");

  // The timer is stopped first, so the fill happens once. It ends with setvarcontent, as setoutvar
  // already ran at load.
  page.OnTimer(kFillTimer);
  EXPECT_EQ(Events(), (EventLog{"stop 12", "set webpageurl=http://x/", "set webpagetitle=标题",
                                    "set webpagecontent=内容", "script setvarcontent() javascript"}));
}

// Address and title alone start neither script nor timer. A preloaded window depends on this:
// FormWindows gives it both but no content, so loading does not fill it.
TEST_F(FormPageTest, EntryPageWithoutContentIsOnlyMarkedReady) {
  page.SetPageTexts("http://x/", "标题", "");
  page.OnDocumentComplete("http://srv/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1");
  EXPECT_EQ(page.PageReady(), "1");
  EXPECT_TRUE(Events().empty());
}

// The reverse order of the fresh window: the page loads without texts, so no timer was started,
// and FillOnShow fills at once.
TEST_F(FormPageTest, PreloadedWindowShownIsFilledAtOnceWithSetoutvarOnly) {
  page.OnDocumentComplete("http://srv/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1");
  page.SetPageTexts("http://x/", "标题", "内容");
  page.FillOnShow();
  EXPECT_EQ(Events(), (EventLog{"notice 正在处理:标题 1", "set webpageurl=http://x/", "set webpagetitle=标题",
                                    "set webpagecontent=内容", "script setoutvar() javascript"}));
}

// No document has completed here, so neither call runs its script. FillOnShow gives its notice
// before setting the fields, RefillOnNewData after.
TEST_F(FormPageTest, ScriptsWaitForTheEntryPageButFieldsAreSet) {
  page.SetPageTexts("u", "t", "c");
  page.FillOnShow();
  page.RefillOnNewData();
  EXPECT_EQ(Events(), (EventLog{"notice 正在处理:t 1", "set webpageurl=u", "set webpagetitle=t",
                                    "set webpagecontent=c", "set webpageurl=u", "set webpagetitle=t",
                                    "set webpagecontent=c", "notice 解析完毕:t 1"}));
}

TEST_F(FormPageTest, NewDataRefillsAndCallsSetvarcontent) {
  page.OnDocumentComplete("http://srv/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1");
  page.SetPageTexts("u2", "t2", "c2");
  page.RefillOnNewData();
  EXPECT_EQ(Events(), (EventLog{"set webpageurl=u2", "set webpagetitle=t2", "set webpagecontent=c2",
                                    "script setvarcontent() javascript", "notice 解析完毕:t2 1"}));
}

struct AddressCase {
  const char* name;
  const char* address;
  const char* pageReadyAfter;  // pageReady was "1" before
  EventLog events;
};

// Each case loads the entry page first, then the address under test, so a change of the ready mark
// can be seen in either direction.
class DocumentAddresses : public FormPageTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(DocumentAddresses, DecideWhatTheWindowDoes) {
  page.SetPageTexts("u", "标题", "c");
  page.OnDocumentComplete("http://srv/vellumo/html/form/addRecordWebPage.jsp;jsessionid=S1");
  // Drops the script and timer start of the first load.
  Events();
  page.OnDocumentComplete(GetParam().address);
  EXPECT_EQ(page.PageReady(), GetParam().pageReadyAfter);
  EXPECT_EQ(Events(), GetParam().events);
}

// An entry page name after "service=" does not count: with content set, a match would log
// setoutvar and a timer start, yet both such cases log nothing. The login page clears the mark,
// while unrelated addresses leave it at "1". A success address closes the window in either case,
// but with an errorcode there is no notice and no refresh of the preloaded windows.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentAddresses,
    ::testing::Values(
        AddressCase{"Success",
                    "http://srv/vellumo/html/form/addRecordWebPageSuccess.jsp?recordId=4",
                    "",
                    {"close", "notice 保存成功:标题 1", "refresh preloaded"}},
        AddressCase{"SuccessWithErrorCode",
                    "http://srv/vellumo/html/form/addRecordWebPageSuccess.jsp?errorcode=500",
                    "",
                    {"close"}},
        AddressCase{"LoginCarryingTheEntryPage",
                    "http://srv/vellumo/login.jsp?service=http%3A%2F%2Fsrv%2Fvellumo%2Fhtml%2Fform%2F"
                    "addRecordWebPage.jsp",
                    "",
                    {}},
        AddressCase{"EntryPageAfterService", "http://srv/x.jsp?service=addRecordWebPage.jsp", "1", {}},
        AddressCase{"Login", "http://srv/vellumo/login.jsp", "", {}},
        AddressCase{"Other", "http://srv/vellumo/html/other.jsp", "1", {}},
        AddressCase{"Blank", "about:blank", "1", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two 500 ms timers take turns: 10 looks for "hide" while the window is shown, 11 for "show" while
// it is hidden. Each change stops one and starts the other. A poll that finds nothing to do leaves
// its timer running.
TEST_F(FormPageTest, PageHidesAndShowsTheWindowThroughItsInput) {
  page.OnShowWindow();
  EXPECT_EQ(Events(), (EventLog{"start 10 500"}));
  page.OnTimer(kHidePollTimer);
  EXPECT_TRUE(Events().empty());

  // Element 3 is the input through which the page asks to be hidden or shown.
  document.elements[3].value = "hide";
  page.OnTimer(kHidePollTimer);
  EXPECT_EQ(Events(), (EventLog{"hide", "stop 10", "start 11 500"}));
  page.OnTimer(kShowPollTimer);
  EXPECT_TRUE(Events().empty());

  document.elements[3].value = "show";
  page.OnTimer(kShowPollTimer);
  EXPECT_EQ(Events(), (EventLog{"show", "stop 11", "start 10 500"}));
  page.OnTimer(3);  // not the page's
  EXPECT_TRUE(Events().empty());
}

// The reload comes with each call, not just the first, and the hide poll starts all the same. The
// title must match exactly: one added space and nothing is reloaded.
TEST_F(FormPageTest, MaintenancePageIsReloadedAtEveryShowAndHide) {
  document.title = "系统正在维护";
  page.OnShowWindow();
  page.OnShowWindow();
  EXPECT_EQ(Events(), (EventLog{"refresh", "start 10 500", "refresh", "start 10 500"}));
  document.title = "系统正在维护 ";
  page.OnShowWindow();
  EXPECT_EQ(Events(), (EventLog{"start 10 500"}));
}

}  // namespace
