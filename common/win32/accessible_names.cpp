// Accessible names through IAccPropServices::SetHwndPropStr.
#include "accessible_names.h"

#include <algorithm>

#include "code_pages.h"

// Annotates controls with accessible names and takes the names back. The first call of Name
// connects to COM and the annotation service, and each control named is remembered so that Clear
// can remove its property. Clear must run on the thread that called Name, since COM is initialised
// per thread.
AccessibleNames::~AccessibleNames() { Clear(); }

bool AccessibleNames::Connect() {
  // A failed attempt is remembered too, so later calls fail at once until Clear resets the flag.
  if (connectTried) return static_cast<bool>(services);
  connectTried = true;
  // The dialog's thread may not have COM yet. A thread already in the
  // multithreaded apartment can use the service as it is.
  const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE, for a thread that already has COM, also counts as success and needs its own
  // CoUninitialize; RPC_E_CHANGED_MODE does not.
  comInitialised = SUCCEEDED(initialised);
  if (FAILED(initialised) && initialised != RPC_E_CHANGED_MODE) return false;
  CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                   reinterpret_cast<void**>(services.Receive()));
  return static_cast<bool>(services);
}

bool AccessibleNames::Name(HWND control, const std::string& text) {
  if (!control || !Connect()) return false;
  const std::u16string wide = ToUtf16(text, CodePage::Ansi);
  if (FAILED(services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                      reinterpret_cast<LPCWSTR>(wide.c_str()))))
    return false;
  // Renaming a control must not list it twice.
  if (std::find(named.begin(), named.end(), control) == named.end()) named.push_back(control);
  return true;
}

void AccessibleNames::Clear() {
  if (services) {
    MSAAPROPID name = PROPID_ACC_NAME;
    for (HWND control : named) services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &name, 1);
  }
  named.clear();
  services.Reset();  // before COM goes
  if (comInitialised) CoUninitialize();
  comInitialised = false;
  connectTried = false;
}
