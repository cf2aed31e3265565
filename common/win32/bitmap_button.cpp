// Owner-drawn bitmap button: image loading, mouse tracking and drawing.
#include "bitmap_button.h"

#include <commctrl.h>
#include <vssym32.h>

#include <string>

#include "program_art.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
// Posted to the button itself when it got the focus without becoming the
// default; only its subclass sees it.
constexpr UINT kTakeDefaultMessage = WM_APP + 0x2B0;

// The disabled look: luminance, lifted towards white so it reads as inactive.
ArtImage Greyed(ArtImage image) {
  for (std::uint32_t& pixel : image.pixels) {
    const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const std::uint32_t grey = 128 + (r * 30 + g * 59 + b * 11) / 200;
    pixel = (pixel & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
  }
  return image;
}

bool IsDialogWindow(HWND window) {
  constexpr ULONG_PTR kDialogClassAtom = 0x8002;  // "#32770"
  return window && GetClassLongPtrW(window, GCW_ATOM) == kDialogClassAtom;
}

// The control of `dialog` (a direct child) whose id Enter sends when no
// push button has the focus; null for none or no dialog.
HWND DefaultIdControl(HWND dialog) {
  if (!dialog) return nullptr;
  const LRESULT defaultId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(defaultId) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(defaultId)) : nullptr;
}

bool AnswersAs(HWND control, LRESULT codes) { return (SendMessageW(control, WM_GETDLGCODE, 0, 0) & codes) != 0; }

std::wstring ButtonText(HWND button) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(button, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

BitmapButton::~BitmapButton() { Detach(); }

void BitmapButton::Detach() {
  if (button && IsWindow(button)) RemoveWindowSubclass(button, &TrackMouse, kSubclassId);
  DetachDrawer(button);
  if (theme) CloseThemeData(theme);
  theme = nullptr;
  themeOpened = false;
}

bool BitmapButton::Attach(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return false;
  Detach();
  button = control;
  hot = false;
  LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
  isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW;
  SetWindowLongPtrW(button, GWL_STYLE, style);
  AttachDrawer(button);
  SetWindowSubclass(button, &TrackMouse, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  InvalidateRect(button, nullptr, TRUE);
  return true;
}

bool BitmapButton::SetBitmap(int resourceId, int doubledResourceId) {
  const std::optional<ArtImage> art = LoadArtForDpi(resourceId, doubledResourceId, WindowDpi(button));
  if (!art) return false;
  ScopedBitmap normal = MakeDibSection(art->width, art->height, Premultiplied(*art));
  ScopedBitmap disabled = MakeDibSection(art->width, art->height, Premultiplied(Greyed(*art)));
  if (!normal.IsValid() || !disabled.IsValid()) return false;
  width = art->width;
  height = art->height;
  image = std::move(normal);
  disabledImage = std::move(disabled);
  if (button) InvalidateRect(button, nullptr, TRUE);
  return true;
}

void BitmapButton::SetShield(bool shown) {
  // A system icon is loaded shared (it is never destroyed).
  const int side = MetricForWindow(SM_CXSMICON, button);
  shield = shown ? static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(32518) /* IDI_SHIELD */, IMAGE_ICON,
                                                 side, side, LR_SHARED))
                 : nullptr;
  if (!button) return;
  SendMessageA(button, BCM_SETSHIELD, 0, shown ? TRUE : FALSE);
  InvalidateRect(button, nullptr, TRUE);
}

// The button's own messages first: the hot look follows the mouse, a changed
// visual style is reopened, the face is painted only once, in DrawItem, and
// the dialog manager sees a push button. An owner-drawn button would
// otherwise answer WM_GETDLGCODE as no push button at all, so that Enter on
// it pressed the dialog's default button, and BM_SETSTYLE would replace its
// owner-drawn type. Space needs nothing here: the system's button presses
// any button on key down and clicks it on key up.
LRESULT CALLBACK BitmapButton::TrackMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
  auto* owner = reinterpret_cast<BitmapButton*>(self);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (owner->isDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
      owner->SetButtonStyle(wParam, lParam != FALSE);
      return 0;
    case WM_SYSCOLORCHANGE:
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_SETFOCUS:
      // A push button with the focus is the default one: the dialog manager
      // moves the default when it moves the focus itself (Tab), but not when
      // the focus arrives otherwise (a click, the first focus of a dialog).
      // Asked once the focus change is complete.
      PostMessageW(window, kTakeDefaultMessage, 0, 0);
      break;
    case kTakeDefaultMessage:
      owner->TakeDefault();
      return 0;
    case WM_KILLFOCUS:
      owner->GiveBackDefault(reinterpret_cast<HWND>(wParam));
      break;
    case WM_MOUSEMOVE:
      if (!owner->hot) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        owner->SetHot(true);
      }
      break;
    case WM_MOUSELEAVE:
      owner->SetHot(false);
      break;
    case WM_THEMECHANGED:
      if (owner->theme) CloseThemeData(owner->theme);
      owner->theme = nullptr;
      owner->themeOpened = false;
      InvalidateRect(window, nullptr, TRUE);
      break;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, &TrackMouse, kSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

void BitmapButton::SetButtonStyle(WPARAM style, bool redraw) {
  const bool nowDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  if (nowDefault == isDefault) return;
  isDefault = nowDefault;
  if (redraw) InvalidateRect(button, nullptr, FALSE);
}

HWND BitmapButton::OuterDialog() const {
  HWND outer = GetAncestor(button, GA_ROOT);
  return outer != GetParent(button) && IsDialogWindow(outer) ? outer : nullptr;
}

void BitmapButton::TakeDefault() {
  if (GetFocus() != button || !IsWindowEnabled(button)) return;
  HWND parent = GetParent(button);
  if (!isDefault && IsDialogWindow(parent))
    SendMessageW(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
  // On a page (a dialog within a dialog) the dialog manager moves the
  // default within the page only: the outer dialog's default button would
  // keep its default look beside this one.
  HWND outerDefault = DefaultIdControl(OuterDialog());
  if (outerDefault && outerDefault != button && AnswersAs(outerDefault, DLGC_DEFPUSHBUTTON))
    SendMessageW(outerDefault, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

void BitmapButton::GiveBackDefault(HWND newFocus) {
  // Leaving a page for a control of the outer dialog that is no push
  // button: Enter presses the outer dialog's default button again, which
  // shows it, and this one no longer looks as if Enter pressed it.
  HWND outer = OuterDialog();
  if (!isDefault || !outer || !newFocus || !IsChild(outer, newFocus) ||
      AnswersAs(newFocus, DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
    return;
  HWND outerDefault = DefaultIdControl(outer);
  if (outerDefault && outerDefault != button && AnswersAs(outerDefault, DLGC_UNDEFPUSHBUTTON))
    SendMessageW(outerDefault, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  SetButtonStyle(BS_PUSHBUTTON, true);
}

void BitmapButton::SetHot(bool newHot) {
  if (hot == newHot) return;
  hot = newHot;
  InvalidateRect(button, nullptr, FALSE);
}

HTHEME BitmapButton::Theme() {
  if (!themeOpened) {
    theme = OpenThemeData(button, L"Button");  // null without an active style
    themeOpened = true;
  }
  return theme;
}

int BitmapButton::ThemeState(const DRAWITEMSTRUCT& item) const {
  if (item.itemState & ODS_DISABLED) return PBS_DISABLED;
  if (item.itemState & ODS_SELECTED) return PBS_PRESSED;
  if (hot) return PBS_HOT;
  if (isDefault) return PBS_DEFAULTED;
  return PBS_NORMAL;
}

void BitmapButton::DrawImage(HDC dc, int x, int y, bool disabled) const {
  HBITMAP picture = disabled ? disabledImage.Get() : image.Get();
  if (!picture) return;
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ previous = SelectObject(source, picture);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc, x, y, width, height, source, 0, 0, width, height, blend);
  SelectObject(source, previous);
  DeleteDC(source);
}

// The image and the shield left in `area`, the text centred in what remains.
void BitmapButton::DrawLabel(HDC dc, RECT area, const DRAWITEMSTRUCT& item, int themeState) {
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const int margin = MulDiv(4, WindowDpi(button), USER_DEFAULT_SCREEN_DPI);
  if (width > 0) {
    DrawImage(dc, area.left, area.top + (area.bottom - area.top - height) / 2, disabled);
    area.left += width + margin;
  }
  if (shield) {
    const int side = MetricForWindow(SM_CXSMICON, button);
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(shield), 0, area.left,
               area.top + (area.bottom - area.top - side) / 2, side, side, DST_ICON | (disabled ? DSS_DISABLED : 0));
    area.left += side;
  }
  const std::wstring text = ButtonText(button);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
  HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (theme) {
    DrawThemeText(theme, dc, BP_PUSHBUTTON, themeState, text.c_str(), -1, format, 0, &area);
  } else if (disabled) {
    // The engraved look of disabled classic buttons.
    RECT highlight = area;
    OffsetRect(&highlight, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(dc, text.c_str(), -1, &highlight, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), -1, &area, format);
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, text.c_str(), -1, &area, format);
  }
  SetBkMode(dc, previousMode);
  if (previousFont) SelectObject(dc, previousFont);
}

void BitmapButton::DrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT frame = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const int margin = MulDiv(4, WindowDpi(button), USER_DEFAULT_SCREEN_DPI);

  RECT content = frame;
  int themeState = 0;
  if (HTHEME style = Theme()) {
    themeState = ThemeState(item);
    if (IsThemeBackgroundPartiallyTransparent(style, BP_PUSHBUTTON, themeState))
      DrawThemeParentBackground(button, dc, &frame);
    DrawThemeBackground(style, dc, BP_PUSHBUTTON, themeState, &frame, nullptr);
    GetThemeBackgroundContentRect(style, dc, BP_PUSHBUTTON, themeState, &frame, &content);
  } else {
    // The face first: the image's transparent pixels show it, and the frame
    // alone need not fill it.
    FillRect(dc, &frame, GetSysColorBrush(COLOR_BTNFACE));
    if (isDefault) {
      // The classic default button: a dark line around the raised edge.
      FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&frame, -1, -1);
    }
    DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    InflateRect(&content, -margin, -MulDiv(2, WindowDpi(button), USER_DEFAULT_SCREEN_DPI));
    if (pressed) OffsetRect(&content, 1, 1);
  }
  DrawLabel(dc, content, item, themeState);

  if (focused && !disabled && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}
