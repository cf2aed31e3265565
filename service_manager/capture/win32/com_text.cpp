// BSTRs and their narrow text.
#include "com_text.h"

#include "code_pages.h"

Bstr::Bstr(const std::string& narrow) {
  const std::u16string wide = ToUtf16(narrow, CodePage::Ansi);
  // The explicit length keeps any NUL inside the text, and the system makes its own copy, so
  // `wide` may go afterwards.
  text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(wide.data()), static_cast<UINT>(wide.size()));
}

BSTR* Bstr::Receive() {
  // Freed and nulled before the slot is handed out, so a callee that writes nothing leaves a null
  // BSTR, not a dangling one.
  SysFreeString(std::exchange(text, nullptr));
  return &text;
}

std::string Bstr::Narrow() const {
  if (!text) return {};
  return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)), CodePage::Ansi);
}

std::string NarrowVariantText(const VARIANT& value) {
  const VARIANT* inner = &value;
  // Only one level of reference is followed. The BSTR found below stays the variant's and is not
  // freed here.
  if (V_VT(inner) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(inner)) inner = V_VARIANTREF(inner);
  BSTR text = nullptr;
  if (V_VT(inner) == VT_BSTR) text = V_BSTR(inner);
  else if (V_VT(inner) == (VT_BYREF | VT_BSTR) && V_BSTRREF(inner)) text = *V_BSTRREF(inner);
  if (!text) return {};
  return FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text), SysStringLen(text)), CodePage::Ansi);
}
