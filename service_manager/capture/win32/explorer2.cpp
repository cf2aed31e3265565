// The web-browser control through the system's ActiveX host window.
#include "explorer2.h"

#include <exdisp.h>
#include <exdispid.h>

#include "com_text.h"

namespace {

constexpr DISPID kDispidNavigate2 = 500;
constexpr DISPID kDispidRefresh = -550;
constexpr DISPID kDispidDocument = 203;

// A VARIANT cleared when it goes.
struct Variant {
  // Starts as VT_EMPTY, so the destructor may clear it even when nothing was ever stored.
  Variant() { VariantInit(&value); }
  ~Variant() { VariantClear(&value); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT value;
};

// Calls a member by its number, with positional arguments only. A null target gives E_POINTER, so
// the calls made through `control` do nothing before Attach and after Detach.
HRESULT InvokeDispatch(IDispatch* target, DISPID id, WORD flags, VARIANT* arguments, UINT count,
                       VARIANT* result) {
  if (!target) return E_POINTER;
  DISPPARAMS parameters{arguments, nullptr, count, 0};
  return target->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, nullptr, nullptr);
}

// A by-reference variant argument, as the control's VARIANT* parameters take them.
VARIANT ByReference(VARIANT& value) {
  // The result only points at `value` and owns nothing: it needs no clearing, but `value` must
  // outlive the call that uses it.
  VARIANT reference;
  VariantInit(&reference);
  V_VT(&reference) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&reference) = &value;
  return reference;
}

}  // namespace

// The DWebBrowserEvents2 sink: a dispatch-only object that forwards
// DocumentComplete and ignores every other event (BeforeNavigate2,
// NavigateComplete2...). Lives as long as someone references it; the window
// thread only, as the control's events arrive on it.
class BrowserEventSink final : public IDispatch {
 public:
  explicit BrowserEventSink(BrowserEvents* events) : events(events) {}
  void Disconnect() { events = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, DIID_DWebBrowserEvents2)) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied first, because after `delete this` the member may no longer be read.
    const ULONG left = --references;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    // After Disconnect `events` is null and a late event ends here. The argument count is checked
    // before `rgvarg` is indexed.
    if (id != DISPID_DOCUMENTCOMPLETE || !events || !parameters || parameters->cArgs != 2) return S_OK;
    // No exception may cross into the control.
    try {
      // Arguments arrive last first: [1] the browser, [0] its address.
      const VARIANT& browser = parameters->rgvarg[1];
      // The pointer is borrowed from the event's arguments, with no reference added. A first
      // argument of another type reaches the receiver as null.
      IDispatch* dispatch = V_VT(&browser) == VT_DISPATCH ? V_DISPATCH(&browser) : nullptr;
      events->OnDocumentComplete(dispatch, NarrowVariantText(parameters->rgvarg[0]));
    } catch (...) {
    }
    return S_OK;
  }

 private:
  // Private, so that the sink can only be destroyed through Release.
  ~BrowserEventSink() = default;
  BrowserEvents* events;
  // The first reference belongs to the creator, CExplorer2, which gives it up in Detach.
  ULONG references = 1;
};

bool CExplorer2::EnableControlHosting() {
  // atl.dll stays loaded for the life of the process: its window class and
  // the controls it hosts live in it.
  static const bool enabled = [] {
    // Runs once per process, and a failure is remembered as well: later calls return false without
    // trying again.
    HMODULE atl = LoadLibraryA("atl.dll");
    if (!atl) return false;
    using Init = BOOL(WINAPI*)();
    auto init = reinterpret_cast<Init>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    return init && init() != FALSE;
  }();
  return enabled;
}

bool CExplorer2::Attach(HWND window, BrowserEvents* receiver) {
  // Drops an earlier connection first, so that attaching again leaves no old sink advised.
  Detach();
  // Finds the library only if it is already loaded, so EnableControlHosting must have succeeded
  // before.
  HMODULE atl = GetModuleHandleA("atl.dll");
  if (!atl || !window) return false;
  using GetControl = HRESULT(WINAPI*)(HWND, IUnknown**);
  auto getControl = reinterpret_cast<GetControl>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
  ComPtr<IUnknown> unknown;
  if (!getControl || FAILED(getControl(window, unknown.Receive())) || !unknown) return false;
  control = unknown.As<IDispatch>(IID_IDispatch);
  if (!control) return false;

  auto container = unknown.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
  // Events are optional: if the connection fails, the control is still attached and can navigate,
  // but no DocumentComplete arrives.
  if (container && SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, events.Receive())) && events) {
    sink = new BrowserEventSink(receiver);
    // Advise takes the control's own reference to the sink. On failure the zero cookie makes
    // Detach skip Unadvise, while the sink stays held until Detach releases it.
    if (FAILED(events->Advise(sink, &eventsCookie))) {
      eventsCookie = 0;
      events.Reset();
    }
  }
  return true;
}

void CExplorer2::Detach() {
  if (sink) sink->Disconnect();  // the control may keep the sink a while longer
  // Unadvise needs both the connection point and the cookie, so it comes before they are reset.
  if (events && eventsCookie) events->Unadvise(eventsCookie);
  eventsCookie = 0;
  events.Reset();
  if (sink) std::exchange(sink, nullptr)->Release();
  control.Reset();
}

void CExplorer2::Navigate2(const std::string& url) {
  // `flags`, `postData` and `headers` stay VT_EMPTY, which means no value for these optional
  // parameters. All five outlive the Invoke below, which sees them by reference.
  Variant address, flags, frame, postData, headers;
  V_VT(&address.value) = VT_BSTR;
  // Release hands the string over to `address`, whose destructor frees it; without it the
  // temporary Bstr would free it at the end of this line.
  V_BSTR(&address.value) = Bstr(url).Release();
  V_VT(&frame.value) = VT_BSTR;
  V_BSTR(&frame.value) = SysAllocString(L"_parent");
  // Arguments go last first.
  VARIANT arguments[5] = {ByReference(headers.value), ByReference(postData.value), ByReference(frame.value),
                          ByReference(flags.value), ByReference(address.value)};
  InvokeDispatch(control.Get(), kDispidNavigate2, DISPATCH_METHOD, arguments, 5, nullptr);
}

void CExplorer2::Refresh() { InvokeDispatch(control.Get(), kDispidRefresh, DISPATCH_METHOD, nullptr, 0, nullptr); }

ComPtr<IDispatch> CExplorer2::Document() const { return DocumentOf(control.Get()); }

ComPtr<IDispatch> CExplorer2::DocumentOf(IDispatch* browser) {
  Variant result;
  // A failed call, a null browser or a result that is not an object gives an empty pointer.
  if (FAILED(InvokeDispatch(browser, kDispidDocument, DISPATCH_PROPERTYGET, nullptr, 0, &result.value)) ||
      V_VT(&result.value) != VT_DISPATCH)
    return {};
  // `result` gives up its own reference when it goes out of scope, so the returned pointer has to
  // hold one of its own.
  return ComPtr<IDispatch>::Share(V_DISPATCH(&result.value));
}

bool CExplorer2::TranslateAccelerator(MSG* message) const {
  auto active = control.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
  // Only S_OK means that the control used the key. S_FALSE is a success code too, but leaves the
  // key to the dialog, so SUCCEEDED would swallow it.
  return active && active->TranslateAccelerator(message) == S_OK;
}
