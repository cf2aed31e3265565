// The browser-document port on the web-browser control's current document
// (the MSHTML document interfaces). Where there is no document (no HTML
// engine, a page still loading, a non-HTML page) every call does nothing.
#pragma once

#include <mshtml.h>

#include "browser_document_port.h"
#include "com_ptr.h"
#include "explorer2.h"

class HtmlDocument : public BrowserDocumentPort {
 public:
  explicit HtmlDocument(CExplorer2& browser) : browser(browser) {}

  // Takes the document's "all" collection; the element calls below use it
  // until the next ElementCount, so that a walk sees one document.
  std::size_t ElementCount() override;
  std::string TagName(std::size_t index) override;
  bool ReadField(std::size_t index, FieldKind kind, std::string& name, std::string& value) override;
  void WriteFieldValue(std::size_t index, FieldKind kind, const std::string& value) override;
  void ExecScript(const std::string& code, const std::string& language) override;
  std::string Title() override;
  void Refresh() override { browser.Refresh(); }
  // Lets go of the collection of the last walk (the window is closing).
  void ReleaseElements() { all.Reset(); }

  // Puts `html` at the start of the document element of `browser`'s
  // document (the control's or a frame's).
  static void InsertAtDocumentStart(IDispatch* browser, const std::string& html);

 private:
  ComPtr<IHTMLDocument2> CurrentDocument() const;
  ComPtr<IHTMLElement> Element(std::size_t index) const;

  CExplorer2& browser;
  ComPtr<IHTMLElementCollection> all;
};
