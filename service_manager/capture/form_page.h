// The page rules of a form window: which address means what, when and how the
// entry page is filled, which script is called, the hide/show polling of the
// page's "nHideCurWind" input and the maintenance-title refresh. The window
// (CDlgWebPage) hands its browser events, timers and shows to a FormPage and
// lends it its document and window through two ports.
#pragma once

#include <string>

#include "browser_document_port.h"

// Sets the value of every element of the document whose tag name, in lower
// case, is `tag` ("input" or "textarea") and whose name equals `name` exactly.
void SetElementValue(BrowserDocumentPort& document, const std::string& tag, const std::string& name,
                     const std::string& value);
// The value of the last such element; empty when there is none.
std::string GetElementValue(BrowserDocumentPort& document, const std::string& tag, const std::string& name);

// What the page rules ask of their window.
class FormPageWindow {
 public:
  virtual ~FormPageWindow() = default;
  virtual void ShowPageWindow(bool show) = 0;
  virtual void StartTimer(int id, unsigned milliseconds) = 0;
  virtual void StopTimer(int id) = 0;
  // The window's OnOK: hides it and has its owner destroy it shortly after.
  virtual void CloseAfterSave() = 0;
  virtual void ShowTrayNotice(const std::string& message, const std::string& title,
                              const std::string& encodingFlag) = 0;
  // Reloads the pages of the owner's two preloaded form windows.
  virtual void RefreshPreloadedWindows() = 0;
};

// The window's timers.
inline constexpr int kHidePollTimer = 10;  // while shown: watches for "hide"
inline constexpr int kShowPollTimer = 11;  // while hidden: watches for "show"
inline constexpr int kFillTimer = 12;      // one shot, 4 s after the entry page loaded with content

class FormPage {
 public:
  FormPage(BrowserDocumentPort& document, FormPageWindow& window) : document(document), window(window) {}

  // The captured page to put into the entry page (ANSI code page).
  void SetPageTexts(const std::string& newUrl, const std::string& newTitle, const std::string& newContent);
  const std::string& Url() const { return url; }
  const std::string& Title() const { return title; }
  const std::string& Content() const { return content; }
  // "1" while the web-page entry page is loaded and usable; empty otherwise.
  const std::string& PageReady() const { return pageReady; }

  // Every show and hide of the window.
  void OnShowWindow();
  void OnTimer(int id);
  // A document (also of a frame) completed loading from `address`.
  void OnDocumentComplete(const std::string& address);
  // The preloaded window is shown with a new page.
  void FillOnShow();
  // The sender of the shown page captured it again.
  void RefillOnNewData();

 private:
  void FillPageFields();
  void CallPageScript(const char* code);

  BrowserDocumentPort& document;
  FormPageWindow& window;
  std::string title;
  std::string url;
  std::string content;
  std::string pageReady;
};
