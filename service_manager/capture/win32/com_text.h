// Texts across COM: BSTRs held and freed, converted from and to narrow text
// of the thread's ANSI code page.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <utility>

class Bstr {
 public:
  Bstr() = default;
  // From narrow text of the ANSI code page.
  explicit Bstr(const std::string& text);
  ~Bstr() { SysFreeString(text); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;

  BSTR Get() const { return text; }
  // Hands the string to the caller, who frees it (or a VARIANT that holds it).
  BSTR Release() { return std::exchange(text, nullptr); }
  // For out-parameters: frees what is held and hands out the slot.
  BSTR* Receive();
  // Narrow text of the ANSI code page; empty for a null BSTR.
  std::string Narrow() const;

 private:
  BSTR text = nullptr;
};

// The text of a variant holding a BSTR (also by reference); empty otherwise.
std::string NarrowVariantText(const VARIANT& value);
