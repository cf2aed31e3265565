// The page rules of a form window.
#include "form_page.h"

namespace {

constexpr unsigned kPollPeriodMs = 500;
constexpr unsigned kFillDelayMs = 4000;
const std::string kPageReady = "1";

// Changes ASCII letters only, independent of the locale; other bytes of the ANSI text pass through
// as they are.
std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Expects `tag` in lower case. `kind` is set only when the answer is true.
bool KindOfTag(const std::string& tag, FieldKind& kind) {
  if (tag == "input") {
    kind = FieldKind::Input;
    return true;
  }
  if (tag == "textarea") {
    kind = FieldKind::TextArea;
    return true;
  }
  return false;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Calls `visit(index, kind, value)` for every element matching tag and name.
template <typename Visit>
void ForEachMatchingField(BrowserDocumentPort& document, const std::string& tag, const std::string& name,
                          Visit visit) {
  FieldKind kind;
  if (!KindOfTag(tag, kind)) return;
  // Counted once before the loop, so a visit is expected to change values, not to add or remove
  // elements.
  const std::size_t count = document.ElementCount();
  for (std::size_t index = 0; index < count; ++index) {
    // The document may give tag names in upper case, so they are lowered before the comparison;
    // element names are compared exactly as written.
    if (LowerCase(document.TagName(index)) != tag) continue;
    std::string elementName, value;
    if (document.ReadField(index, kind, elementName, value) && elementName == name) visit(index, kind, value);
  }
}

}  // namespace

void SetElementValue(BrowserDocumentPort& document, const std::string& tag, const std::string& name,
                     const std::string& value) {
  ForEachMatchingField(document, tag, name, [&](std::size_t index, FieldKind kind, const std::string&) {
    document.WriteFieldValue(index, kind, value);
  });
}

// When several elements match, the last one in document order wins; with no match the result is
// empty. SetElementValue, by contrast, writes to all matches.
std::string GetElementValue(BrowserDocumentPort& document, const std::string& tag, const std::string& name) {
  std::string last;
  ForEachMatchingField(document, tag, name,
                       [&](std::size_t, FieldKind, const std::string& value) { last = value; });
  return last;
}

void FormPage::SetPageTexts(const std::string& newUrl, const std::string& newTitle,
                            const std::string& newContent) {
  url = newUrl;
  title = newTitle;
  content = newContent;
}

// Every show begins by polling for "hide"; OnTimer carries the polling on from there.
void FormPage::OnShowWindow() {
  // The maintenance page is reloaded at every show and hide until the server is back.
  if (document.Title() == "系统正在维护") document.Refresh();
  window.StartTimer(kHidePollTimer, kPollPeriodMs);
}

// The page steers its own window through the input "nHideCurWind". Two poll timers take turns:
// while the window is shown, the first waits for "hide", then hides it and starts the second,
// which waits for "show" and switches back. Each acts only on the opposite state, so a value that
// stays the same does not trigger the change again.
void FormPage::OnTimer(int id) {
  switch (id) {
    case kHidePollTimer:
      if (GetElementValue(document, "input", "nHideCurWind") == "hide") {
        window.ShowPageWindow(false);
        window.StopTimer(kHidePollTimer);
        window.StartTimer(kShowPollTimer, kPollPeriodMs);
      }
      break;
    case kShowPollTimer:
      if (GetElementValue(document, "input", "nHideCurWind") == "show") {
        window.ShowPageWindow(true);
        window.StopTimer(kShowPollTimer);
        window.StartTimer(kHidePollTimer, kPollPeriodMs);
      }
      break;
    case kFillTimer:
      // Stopped first, which makes this timer fire once per start. The fields are then filled
      // before the script runs, so that the script finds the new values in place.
      window.StopTimer(kFillTimer);
      FillPageFields();
      CallPageScript("setvarcontent()");
      break;
    default:
      break;
  }
}

void FormPage::OnDocumentComplete(const std::string& address) {
  // The order of the branches matters. A login address that carries the entry page after
  // "service=" fails this test and falls through to the login branch. The success page does not
  // match either, because its name has "Success" before ".jsp". An address that fits no branch
  // leaves `pageReady` as it was.
  if (Contains(address, "addRecordWebPage.jsp") && !Contains(address, "service=")) {
    // The entry page itself (a login address carries it after "service=").
    pageReady = kPageReady;
    // Without captured content the entry page is left as loaded: no script runs and no fill is
    // scheduled.
    if (!content.empty()) {
      CallPageScript("setoutvar()");
      window.StartTimer(kFillTimer, kFillDelayMs);
    }
  } else if (Contains(address, "addRecordWebPageSuccess.jsp")) {
    pageReady.clear();
    // The window closes whether or not the address reports an error; an "errorcode" only holds
    // back the notice and the refresh of the preloaded windows.
    window.CloseAfterSave();
    if (!Contains(address, "errorcode")) {
      window.ShowTrayNotice(title, "保存成功", "1");
      window.RefreshPreloadedWindows();
    }
  } else if (Contains(address, "login")) {
    pageReady.clear();
  }
}

// Fills at once, without the delay timer that OnDocumentComplete uses.
void FormPage::FillOnShow() {
  window.ShowTrayNotice(title, "正在处理", "1");
  FillPageFields();
  CallPageScript("setoutvar()");
}

void FormPage::RefillOnNewData() {
  FillPageFields();
  CallPageScript("setvarcontent()");
  window.ShowTrayNotice(title, "解析完毕", "1");
}

// Not tied to `pageReady`, unlike the scripts: on a page without these fields nothing matches and
// nothing is written.
void FormPage::FillPageFields() {
  SetElementValue(document, "input", "webpageurl", url);
  SetElementValue(document, "input", "webpagetitle", title);
  SetElementValue(document, "textarea", "webpagecontent", content);
}

// The page's own scripts run only while the entry page is there to hold them.
void FormPage::CallPageScript(const char* code) {
  if (pageReady == kPageReady) document.ExecScript(code, "javascript");
}
