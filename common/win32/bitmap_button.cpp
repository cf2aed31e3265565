// Owner-drawn bitmap button: image loading and drawing.
#include "bitmap_button.h"

#include <commctrl.h>

#include "scoped_handle.h"

namespace {

constexpr std::uint32_t kKeyColour = 0x00FF00FF;  // magenta, BGRA without alpha
constexpr int kMargin = 4;

std::uint32_t Rgb(COLORREF colour) {
  return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
         (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// The disabled look: luminance, lifted towards white so it reads as inactive.
std::uint32_t Greyed(std::uint32_t pixel) {
  if ((pixel & 0x00FFFFFF) == kKeyColour) return kKeyColour;
  const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  const std::uint32_t grey = 128 + (r * 30 + g * 59 + b * 11) / 200;
  return (grey << 16) | (grey << 8) | grey;
}

}  // namespace

BitmapButton::~BitmapButton() { DetachDrawer(button); }

bool BitmapButton::Attach(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return false;
  DetachDrawer(button);
  button = control;
  LONG_PTR style = GetWindowLongPtrA(button, GWL_STYLE);
  style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW;
  SetWindowLongPtrA(button, GWL_STYLE, style);
  AttachDrawer(button);
  InvalidateRect(button, nullptr, TRUE);
  return true;
}

bool BitmapButton::SetBitmap(int resourceId) {
  ScopedBitmap bitmap(static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  if (!bitmap.IsValid()) return false;
  BITMAP info{};
  if (!GetObjectA(bitmap.Get(), sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return false;

  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof request.bmiHeader;
  request.bmiHeader.biWidth = info.bmWidth;
  request.bmiHeader.biHeight = -info.bmHeight;  // top-down
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> read(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap.Get(), 0, static_cast<UINT>(info.bmHeight), read.data(), &request,
                             DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != info.bmHeight) return false;

  width = info.bmWidth;
  height = info.bmHeight;
  pixels = std::move(read);
  disabledPixels.resize(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] &= 0x00FFFFFF;
    disabledPixels[i] = Greyed(pixels[i]);
  }
  if (button) InvalidateRect(button, nullptr, TRUE);
  return true;
}

void BitmapButton::SetShield(bool shown) {
  // A system icon is loaded shared (it is never destroyed).
  shield = shown ? static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(32518) /* IDI_SHIELD */, IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                 LR_SHARED))
                 : nullptr;
  if (!button) return;
  SendMessageA(button, BCM_SETSHIELD, 0, shown ? TRUE : FALSE);
  InvalidateRect(button, nullptr, TRUE);
}

void BitmapButton::DrawImage(HDC dc, int x, int y, bool disabled) const {
  // The key colour becomes the button face, so the image sits on any theme.
  const std::uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
  std::vector<std::uint32_t> composed = disabled ? disabledPixels : pixels;
  for (std::uint32_t& pixel : composed)
    if (pixel == kKeyColour) pixel = face;
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = width;
  header.bmiHeader.biHeight = -height;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), composed.data(), &header, DIB_RGB_COLORS);
}

void BitmapButton::DrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT frame = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;

  DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  const int shift = pressed ? 1 : 0;

  RECT content = item.rcItem;
  InflateRect(&content, -kMargin, -2);
  OffsetRect(&content, shift, shift);
  if (!pixels.empty()) {
    const int y = content.top + (content.bottom - content.top - height) / 2;
    DrawImage(dc, content.left, y, disabled);
    content.left += width + kMargin;
  }
  if (shield) {
    const int size = GetSystemMetrics(SM_CXSMICON);
    const int y = content.top + (content.bottom - content.top - size) / 2;
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(shield), 0, content.left, y, size, size,
               DST_ICON | (disabled ? DSS_DISABLED : 0));
    content.left += size;
  }

  char text[256] = {};
  GetWindowTextA(button, text, sizeof text);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(button, WM_GETFONT, 0, 0));
  HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
  const int previousMode = SetBkMode(dc, TRANSPARENT);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (disabled) {
    // The engraved look of disabled system buttons.
    RECT highlight = content;
    OffsetRect(&highlight, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextA(dc, text, -1, &highlight, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  } else {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  }
  DrawTextA(dc, text, -1, &content, format);
  SetBkMode(dc, previousMode);
  if (previousFont) SelectObject(dc, previousFont);

  if (focused && !disabled) {
    RECT focus = item.rcItem;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}
