// Owner-drawn bitmap button: image loading, mouse tracking and drawing.
#include "bitmap_button.h"

#include <commctrl.h>
#include <vssym32.h>

#include <string>

#include "program_art.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

// The disabled look: luminance, lifted towards white so it reads as inactive.
ArtImage Greyed(ArtImage image) {
  for (std::uint32_t& pixel : image.pixels) {
    const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const std::uint32_t grey = 128 + (r * 30 + g * 59 + b * 11) / 200;
    pixel = (pixel & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
  }
  return image;
}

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
// visual style is reopened, and the face is painted only once, in DrawItem.
LRESULT CALLBACK BitmapButton::TrackMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
  auto* owner = reinterpret_cast<BitmapButton*>(self);
  switch (message) {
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
  // An owner-drawn button cannot be the default button, so the focused one
  // takes the default look, as a focused push button does.
  if (item.itemState & ODS_FOCUS) return PBS_DEFAULTED;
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
