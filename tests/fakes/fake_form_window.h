// Fakes for the form windows' ports: a document of elements, a page window
// and a form window that record what they were asked into one event log, and
// a host that makes such windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "browser_document_port.h"
#include "form_page.h"
#include "form_windows.h"

using EventLog = std::vector<std::string>;

// Stands in for a whole form window so that a test can compare one ordered list of events. The
// host makes numbered windows, and each window builds a real FormPage on its own fake document and
// page window. All of them append to the same EventLog through a reference, so the log shows the
// order of calls across objects and must outlive them all, since even a window's destruction
// writes to it. Window events carry the window's number, while document and page window events do
// not.
class FakeDocument : public BrowserDocumentPort {
 public:
  struct Element {
    std::string tag;  // as the document gives it: "INPUT", "TEXTAREA", "DIV"
    std::string name;
    std::string value;
  };

  explicit FakeDocument(EventLog& log) : log(log) {}

  std::vector<Element> elements;
  std::string title;

  std::size_t ElementCount() override { return elements.size(); }
  std::string TagName(std::size_t index) override { return elements.at(index).tag; }
  // Leaves name and value untouched when the element is of the other kind. An index past the end
  // throws from at() rather than returning false.
  bool ReadField(std::size_t index, FieldKind kind, std::string& name, std::string& value) override {
    if (!IsKind(elements.at(index), kind)) return false;
    name = elements[index].name;
    value = elements[index].value;
    return true;
  }
  // A write to an element of the other kind changes nothing and logs nothing, so a "set" entry
  // proves that the value was stored.
  void WriteFieldValue(std::size_t index, FieldKind kind, const std::string& value) override {
    if (!IsKind(elements.at(index), kind)) return;
    elements[index].value = value;
    log.push_back("set " + elements[index].name + "=" + value);
  }
  void ExecScript(const std::string& code, const std::string& language) override {
    log.push_back("script " + code + " " + language);
  }
  std::string Title() override { return title; }
  void Refresh() override { log.push_back("refresh"); }

  // The page's fill fields and its hide/show input, as the entry page has them.
  void AddEntryPageFields() {
    // Replaces the whole list, so elements added by a test beforehand are lost.
    elements = {{"INPUT", "webpageurl", ""},
                {"INPUT", "webpagetitle", ""},
                {"TEXTAREA", "webpagecontent", ""},
                {"INPUT", "nHideCurWind", ""}};
  }
  std::string ValueOf(const std::string& name) const {
    for (const Element& element : elements)
      if (element.name == name) return element.value;
    // Keeps a missing field distinct from one whose value is empty. With duplicate names the first
    // element wins.
    return "<none>";
  }

 private:
  // Folds only A to Z, independent of the locale, so "INPUT" and "input" both match. Any kind
  // other than Input is compared with "textarea".
  static bool IsKind(const Element& element, FieldKind kind) {
    std::string tag;
    for (char c : element.tag) tag += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return kind == FieldKind::Input ? tag == "input" : tag == "textarea";
  }
  EventLog& log;
};

class FakePageWindow : public FormPageWindow {
 public:
  explicit FakePageWindow(EventLog& log) : log(log) {}
  void ShowPageWindow(bool show) override { log.push_back(show ? "show" : "hide"); }
  void StartTimer(int id, unsigned milliseconds) override {
    log.push_back("start " + std::to_string(id) + " " + std::to_string(milliseconds));
  }
  void StopTimer(int id) override { log.push_back("stop " + std::to_string(id)); }
  void CloseAfterSave() override { log.push_back("close"); }
  void ShowTrayNotice(const std::string& message, const std::string& title, const std::string& flag) override {
    log.push_back("notice " + title + ":" + message + " " + flag);
  }
  void RefreshPreloadedWindows() override { log.push_back("refresh preloaded"); }

 private:
  EventLog& log;
};

// A form window whose page runs on a fake document. Its events go to the log
// with its number in front ("w2 open <address>"); its destruction is logged.
class FakeFormWindow : public FormWindow {
 public:
  FakeFormWindow(EventLog& log, int number)
      : log(log), prefix("w" + std::to_string(number) + " "), document(log), pageWindow(log),
        page(document, pageWindow) {
    // Fills the document after the page was constructed on it, so the page's constructor still
    // sees an empty element list.
    document.AddEntryPageFields();
  }
  ~FakeFormWindow() override { log.push_back(prefix + "destroyed"); }

  FormPage& Page() override { return page; }
  void ShowFormWindow(bool show) override {
    visible = show;
    log.push_back(prefix + (show ? "show" : "hide"));
  }
  void OpenPage(const std::string& address) override { log.push_back(prefix + "open " + address); }
  void SetFormCaption(const std::string& text) override {
    caption = text;
    log.push_back(prefix + "caption " + text);
  }
  void RefreshPage() override { log.push_back(prefix + "refresh"); }

  bool visible = false;
  std::string caption;

 private:
  EventLog& log;
  std::string prefix;
  // Members are initialised in declaration order, and page takes references to document and
  // pageWindow, so both must stay declared above it. Destruction runs in reverse, which removes
  // page first.
  FakeDocument document;
  FakePageWindow pageWindow;
  FormPage page;
};

class FakeFormWindowHost : public FormWindowHost {
 public:
  explicit FakeFormWindowHost(EventLog& log) : log(log) {}

  std::unique_ptr<FormWindow> CreateFormWindow() override {
    // A refusal logs nothing and uses up no number, so the next window that is made continues the
    // count.
    if (refuseWindows) return nullptr;
    // Incremented before use: the first window is number 1 and logs with the prefix "w1 ".
    auto window = std::make_unique<FakeFormWindow>(log, ++created);
    log.push_back("w" + std::to_string(created) + " created");
    return window;
  }
  std::string PageAddress(FormPageKind page) override {
    return page == FormPageKind::WebPageEntry ? "http://srv:8080/entry;jsessionid=S1"
                                              : "http://srv:8080/addrecord;jsessionid=S1";
  }
  void StartCloseTimer() override { log.push_back("close timer"); }

  bool refuseWindows = false;
  int created = 0;

 private:
  EventLog& log;
};
