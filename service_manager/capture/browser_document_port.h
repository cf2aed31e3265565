// Browser-document port: the current document of a form window's web browser,
// as the page rules use it. Every call does nothing, or answers empty text or
// zero, when there is no document or a call of the browser fails; nothing is
// ever reported as an error. Texts are narrow text of the ANSI code page.
#pragma once

#include <cstddef>
#include <string>

// The two kinds of element whose name and value the page rules use.
enum class FieldKind { Input, TextArea };

class BrowserDocumentPort {
 public:
  virtual ~BrowserDocumentPort() = default;

  // Elements of the document's "all" collection, in document order.
  virtual std::size_t ElementCount() = 0;
  // The tag name of element `index` as the document gives it (often upper case).
  virtual std::string TagName(std::size_t index) = 0;
  // Name and value of element `index` read as an element of `kind`; false
  // (outputs untouched) when it is not one.
  virtual bool ReadField(std::size_t index, FieldKind kind, std::string& name, std::string& value) = 0;
  virtual void WriteFieldValue(std::size_t index, FieldKind kind, const std::string& value) = 0;

  // Runs `code` in the document's window with the script language
  // `language`; the result is ignored.
  virtual void ExecScript(const std::string& code, const std::string& language) = 0;
  virtual std::string Title() = 0;
  // Reloads the browser's page.
  virtual void Refresh() = 0;
};
