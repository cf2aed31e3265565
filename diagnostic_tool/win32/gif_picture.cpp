// The animated GIF picture over GDI+'s flat API.
#include "gif_picture.h"

// WIN32_LEAN_AND_MEAN leaves out the COM types that GDI+ needs.
#include <objidl.h>
#include <gdiplus.h>
#include <uxtheme.h>

#include <vector>

#include "code_pages.h"

namespace {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// The GIF's frame delays are in hundredths of a second; browsers draw a
// delay under 20 ms as 100 ms, and so do we.
constexpr UINT kDefaultDelay = 100;
constexpr UINT kShortestDelay = 20;

GpImage* AsImage(void* image) { return static_cast<GpImage*>(image); }

std::basic_string<UINT> FrameDelays(GpImage* image, UINT frames) {
  std::basic_string<UINT> delays(frames, kDefaultDelay);
  UINT size = 0;
  if (GdipGetPropertyItemSize(image, PropertyTagFrameDelay, &size) != Ok || size < sizeof(PropertyItem))
    return delays;
  std::vector<char> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image, PropertyTagFrameDelay, size, item) != Ok) return delays;
  const auto* values = static_cast<const LONG*>(item->value);
  const UINT count = item->length / sizeof(LONG);
  for (UINT i = 0; i < frames && i < count; ++i) {
    const UINT delay = static_cast<UINT>(values[i]) * 10;
    delays[i] = delay < kShortestDelay ? kDefaultDelay : delay;
  }
  return delays;
}

}  // namespace

GdiplusSession::GdiplusSession() {
  GdiplusStartupInput input;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) token = 0;
}

GdiplusSession::~GdiplusSession() {
  if (token) GdiplusShutdown(token);
}

GifPicture::~GifPicture() {
  Unload();
  if (control) DetachDrawer(control);
}

bool GifPicture::Attach(HWND dialog, int id) {
  control = GetDlgItem(dialog, id);
  if (!control) return false;
  const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
  SetWindowLongPtrA(control, GWL_STYLE, (style & ~SS_TYPEMASK) | SS_OWNERDRAW);
  AttachDrawer(control);
  return true;
}

bool GifPicture::Load(const std::string& path) {
  Unload();
  GpImage* loaded = nullptr;
  const std::u16string wide = ToUtf16(path, CodePage::Ansi);
  if (GdipLoadImageFromFile(reinterpret_cast<const WCHAR*>(wide.c_str()), &loaded) != Ok || !loaded)
    return false;
  UINT dimensions = 0;
  UINT frames = 0;
  if (GdipImageGetFrameDimensionsCount(loaded, &dimensions) != Ok || dimensions == 0 ||
      GdipImageGetFrameDimensionsList(loaded, &dimension, 1) != Ok ||
      GdipImageGetFrameCount(loaded, &dimension, &frames) != Ok || frames == 0) {
    GdipDisposeImage(loaded);
    return false;
  }
  image = loaded;
  frameCount = frames;
  frame = 0;
  delays = FrameDelays(loaded, frames);
  return true;
}

void GifPicture::Draw() {
  if (!image || !control) return;
  ShowFrame(0);
  // The timer's id is this object: the timer procedure finds it there, and
  // Unload kills the timer before the object can go.
  if (frameCount > 1) SetTimer(control, reinterpret_cast<UINT_PTR>(this), delays[0], &OnFrameTimer);
}

void GifPicture::Unload() {
  if (control) {
    KillTimer(control, reinterpret_cast<UINT_PTR>(this));
    InvalidateRect(control, nullptr, TRUE);
  }
  if (image) GdipDisposeImage(AsImage(image));
  image = nullptr;
  frameCount = 0;
  frame = 0;
  delays.clear();
}

void CALLBACK GifPicture::OnFrameTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  auto* picture = reinterpret_cast<GifPicture*>(id);
  if (!picture->image) return;
  const UINT next = (picture->frame + 1) % picture->frameCount;
  picture->ShowFrame(next);
  SetTimer(window, id, picture->delays[next], &OnFrameTimer);
}

void GifPicture::ShowFrame(UINT index) {
  frame = index;
  GdipImageSelectActiveFrame(AsImage(image), &dimension, index);
  InvalidateRect(control, nullptr, FALSE);
}

void GifPicture::DrawItem(const DRAWITEMSTRUCT& item) {
  // The page's own background under the picture: the tab body's texture
  // where a visual style gives the page one, its face colour otherwise, so
  // the GIF's transparent pixels and the space around it show what is there.
  RECT area = item.rcItem;
  if (FAILED(DrawThemeParentBackground(control, item.hDC, &area)))
    FillRect(item.hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
  if (!image) return;
  GpGraphics* graphics = nullptr;
  if (GdipCreateFromHDC(item.hDC, &graphics) != Ok) return;
  GdipDrawImageRectI(graphics, AsImage(image), item.rcItem.left, item.rcItem.top,
                     item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top);
  GdipDeleteGraphics(graphics);
}
