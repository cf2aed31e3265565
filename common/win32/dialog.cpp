// Dialog base class: creation, the one dialog procedure and its dispatch.
#include "dialog.h"

#include <algorithm>
#include <vector>

namespace {

// AttachDrawer, DetachDrawer and FromWindow meet through this window property, so all three must
// use the same name.
constexpr char kDrawerProperty[] = "VellumoOwnerDrawnControl";

// Modeless dialogs of this thread, for keyboard navigation in the loop.
thread_local std::vector<HWND> modelessDialogs;

std::string WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  // One char more than the length, because GetWindowTextA also writes a terminator: "OK" gives
  // length 2, a buffer of 3 and copied 2. The reported length may exceed the real text, so the
  // final resize trusts the copied count.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

// Messages whose result a dialog procedure returns itself instead of
// through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}

// EnumChildWindows hands its callback a single LPARAM, so both message parameters travel behind
// one pointer.
struct ColourChange {
  WPARAM wParam;
  LPARAM lParam;
};

BOOL CALLBACK PassColourChange(HWND child, LPARAM change) {
  const auto* passed = reinterpret_cast<const ColourChange*>(change);
  SendMessageA(child, WM_SYSCOLORCHANGE, passed->wParam, passed->lParam);
  return TRUE;
}

}  // namespace

// The direction was fixed when UpdateData built the exchange. On saving, a control without text
// empties `value`.
void DataExchange::Text(int id, std::string& value) {
  if (saving)
    value = dialog.ItemText(id);
  else
    dialog.SetItemText(id, value);
}

void DataExchange::Check(int id, int& value) {
  if (saving)
    value = dialog.CheckState(id);
  else
    dialog.SetCheckState(id, value);
}

void OwnerDrawnControl::AttachDrawer(HWND control) {
  // The window keeps a bare pointer and owns nothing: the drawer must detach before it is
  // destroyed, or the next WM_DRAWITEM would call through a dangling pointer.
  if (control) SetPropA(control, kDrawerProperty, this);
}

void OwnerDrawnControl::DetachDrawer(HWND control) {
  // The window may be gone already, or another drawer may have attached since; its registration
  // must stay.
  if (control && IsWindow(control) && FromWindow(control) == this) RemovePropA(control, kDrawerProperty);
}

OwnerDrawnControl* OwnerDrawnControl::FromWindow(HWND control) {
  return static_cast<OwnerDrawnControl*>(GetPropA(control, kDrawerProperty));
}

Dialog::Dialog(int templateId) : templateId(templateId) {}

// Derived parts are already destroyed here, so messages sent during destruction reach only the
// base handlers. A class that needs its own OnDestroy to run must call Destroy in its own
// destructor.
Dialog::~Dialog() { Destroy(); }

INT_PTR Dialog::DoModal(HWND parent) {
  // Set before the window exists, because OnInitDialog may already call EndDialog, which picks its
  // way of closing by this flag.
  modal = true;
  const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), parent,
                                         &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  modal = false;
  return result;
}

bool Dialog::Create(HWND parent) {
  // A dialog hidden by OK or Cancel still has its window, so it is shown again with Show; Create
  // works again only after Destroy.
  if (window) return false;
  modal = false;
  HWND created = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(templateId), parent,
                                    &Dialog::DialogProc, reinterpret_cast<LPARAM>(this));
  if (!created || window != created) return false;  // none, or destroyed during its initialisation
  modelessDialogs.push_back(created);
  return true;
}

void Dialog::Destroy() {
  // A modal window is left alone: it has to end through EndDialog, which lets DoModal's message
  // loop return.
  if (window && !modal) DestroyWindow(window);  // WM_NCDESTROY detaches
}

void Dialog::EndDialog(INT_PTR result) {
  if (!window) return;
  if (modal)
    ::EndDialog(window, result);
  else
    ShowWindow(window, SW_HIDE);
}

std::string Dialog::ItemText(int id) const { return WindowText(Item(id)); }

void Dialog::SetItemText(int id, const std::string& text) const { SetDlgItemTextA(window, id, text.c_str()); }

int Dialog::CheckState(int id) const { return static_cast<int>(IsDlgButtonChecked(window, id)); }

void Dialog::SetCheckState(int id, int state) const { CheckDlgButton(window, id, static_cast<UINT>(state)); }

void Dialog::EnableItem(int id, bool enable) const { EnableWindow(Item(id), enable ? TRUE : FALSE); }

std::string Dialog::Caption() const { return WindowText(window); }

void Dialog::SetCaption(const std::string& text) const { SetWindowTextA(window, text.c_str()); }

int Dialog::ShowMessageBox(const std::string& text, const std::string& caption, UINT type) const {
  return MessageBoxA(window, text.c_str(), caption.c_str(), type);
}

bool Dialog::UpdateData(bool save) {
  DataExchange exchange(*this, save);
  DoDataExchange(exchange);
  return true;
}

bool Dialog::SetTimer(UINT_PTR id, UINT milliseconds) const {
  // Without a callback the timer arrives as WM_TIMER and so reaches OnTimer, repeating until
  // KillTimer. The `::` is needed because the plain name would find this member.
  return ::SetTimer(window, id, milliseconds, nullptr) != 0;
}

void Dialog::KillTimer(UINT_PTR id) const { ::KillTimer(window, id); }

std::string Dialog::LoadResourceString(int id) {
  // Sized for the one-line texts of menus and captions.
  char buffer[512] = {};
  // At most 511 characters fit beside the terminator; a longer text is cut. A missing string gives
  // 0 and so an empty result.
  const int length = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

bool Dialog::PreTranslateMessage(MSG* message) {
  for (HWND dialog : modelessDialogs) {
    if (dialog != message->hwnd && !IsChild(dialog, message->hwnd)) continue;
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (self && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST && self->PreTranslateKey(message))
      return true;
    // True means the message was processed here and must not be dispatched again. Returning at the
    // first match also matters because the handling may destroy the dialog, and Detach then erases
    // from the list being walked.
    return IsDialogMessageA(dialog, message) != FALSE;
  }
  return false;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

bool Dialog::OnCommand(int, int, HWND) { return false; }

bool Dialog::OnNotify(int, NMHDR*, LRESULT*) { return false; }

void Dialog::OnTimer(UINT_PTR) {}

void Dialog::OnOKCommand() { OnOK(); }

void Dialog::OnOK() {
  // The controls are read while they still exist, so the members hold the values once DoModal has
  // returned.
  if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

bool Dialog::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

void Dialog::OnDestroy() {}

bool Dialog::PreTranslateKey(MSG*) { return false; }

bool Dialog::AppendSystemMenuItem(UINT command, const std::string& text) const {
  // FALSE asks for this window's own copy of the menu, so other windows are unaffected. The item
  // arrives as WM_SYSCOMMAND in OnMessage; the system uses the low four bits there, so `command`
  // should be a multiple of 16 below 0xF000.
  HMENU systemMenu = GetSystemMenu(window, FALSE);
  if (!systemMenu || text.empty()) return false;
  AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(systemMenu, MF_STRING, command, text.c_str());
  return true;
}

bool Dialog::PaintMinimisedIcon(HICON icon) const {
  // Checked before BeginPaint, which would validate the update region and leave nothing for the
  // normal painting.
  if (!IsIconic(window)) return false;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  SendMessageA(window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(window, &client);
  // The added 1 rounds an odd gap up: a client width of 37 with a 32 pixel icon gives (37 - 32 +
  // 1) / 2 = 3.
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc, x, y, icon);
  EndPaint(window, &paint);
  return true;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* self = nullptr;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<Dialog*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    // Set before Dispatch so that OnInitDialog can already reach the controls.
    self->window = window;
  } else {
    self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
  }
  if (!self) return FALSE;  // messages before WM_INITDIALOG (WM_SETFONT)
  // The last message a window gets; it ends the link to the object and is not passed to OnMessage.
  if (message == WM_NCDESTROY) {
    self->Detach();
    return FALSE;
  }
  // No exception may unwind through the system's dialog code: a handler
  // that throws just ends its handling.
  try {
    return self->Dispatch(message, wParam, lParam);
  } catch (...) {
    return FALSE;
  }
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  bool handled = false;
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      // Must come before the IDOK and IDCANCEL tests, or a page's button with one of these ids
      // would close the outer dialog.
      if (ForwardToPage(wParam, lParam)) return TRUE;
      // BN_CLICKED is 0, the code that Enter and Esc also carry from the keyboard interface. Other
      // notifications of the same control go on to OnCommand.
      if (id == IDOK && code == BN_CLICKED) {
        OnOKCommand();
        return TRUE;
      }
      if (id == IDCANCEL && code == BN_CLICKED) {
        OnCancel();
        return TRUE;
      }
      return OnCommand(id, code, reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      handled = OnNotify(static_cast<int>(header->idFrom), header, &result);
      break;
    }
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wParam));
      return FALSE;  // the default processing still runs
    case WM_DESTROY:
      OnDestroy();
      return FALSE;
    case WM_SYSCOLORCHANGE:
      ForwardColourChange(wParam, lParam);
      handled = OnMessage(message, wParam, lParam, &result);
      break;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (OwnerDrawnControl* drawer = OwnerDrawnControl::FromWindow(item->hwndItem)) {
        drawer->DrawItem(*item);
        return TRUE;
      }
      handled = OnMessage(message, wParam, lParam, &result);
      break;
    }
    default:
      handled = OnMessage(message, wParam, lParam, &result);
      break;
  }
  if (!handled) return FALSE;
  if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
  // Stored last, since messages handled inside the handler could overwrite the slot. If OnNotify
  // sets 1, the sender receives 1, while TRUE only says the message was handled.
  SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
  return TRUE;
}

bool Dialog::ForwardToPage(WPARAM wParam, LPARAM lParam) const {
  // The keyboard interface of a dialog whose pages are dialogs of their own
  // (DS_CONTROL) tells the outer dialog when Enter presses a page's button:
  // the command belongs to the page that holds the button.
  auto control = reinterpret_cast<HWND>(lParam);
  // Menu commands carry no control and stay with this dialog.
  if (!control || !IsWindow(control) || !IsChild(window, control)) return false;
  HWND parent = GetParent(control);
  constexpr ULONG_PTR kDialogClassAtom = 0x8002;  // "#32770"
  // A control directly on this dialog is handled here, as is one nested in a window that is no
  // dialog. This test also stops the forwarding: in the page, the parent is the page's own window.
  if (parent == window || GetClassLongPtrA(parent, GCW_ATOM) != kDialogClassAtom) return false;
  SendMessageA(parent, WM_COMMAND, wParam, lParam);
  return true;
}

void Dialog::ForwardColourChange(WPARAM wParam, LPARAM lParam) const {
  // The system tells only top-level windows; the common controls below learn
  // of new system colours only from their window.
  if (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) return;
  ColourChange change{wParam, lParam};
  // The enumeration reaches nested windows too, so a page's controls are told here; the page
  // itself returns at the WS_CHILD test, and they are not told twice. `change` may live on the
  // stack because all of this finishes before the call returns.
  EnumChildWindows(window, &PassColourChange, reinterpret_cast<LPARAM>(&change));
}

void Dialog::Detach() {
  // A modal dialog was never listed, so nothing is removed for it.
  modelessDialogs.erase(std::remove(modelessDialogs.begin(), modelessDialogs.end(), window),
                        modelessDialogs.end());
  SetWindowLongPtrA(window, DWLP_USER, 0);
  // With no window, Destroy does nothing and Create may run again.
  window = nullptr;
}
