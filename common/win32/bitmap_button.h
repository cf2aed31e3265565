// Owner-drawn push button that shows a bitmap to the left of its text. Where
// a visual style is active it is drawn with it (normal, hot under the mouse,
// pressed, disabled, default); otherwise in the classic look with a pressed
// look, a focus frame and a greyed image when disabled.
//
// Bitmaps are 32-bit BMP resources with alpha, or 24-bit ones in which
// magenta (255, 0, 255) is transparent; they are drawn at the scale of the
// button's display.
#pragma once

#include <windows.h>
#include <uxtheme.h>

#include <cstdint>
#include <vector>

#include "dialog.h"
#include "scoped_handle.h"

class BitmapButton final : public OwnerDrawnControl {
 public:
  BitmapButton() = default;
  ~BitmapButton() override;
  BitmapButton(const BitmapButton&) = delete;
  BitmapButton& operator=(const BitmapButton&) = delete;

  // Takes over button `id` of `dialog`: makes it owner-drawn and draws it
  // from now on. False when the dialog has no such control.
  bool Attach(HWND dialog, int id);
  // Loads bitmap resource `resourceId` of the program (drawn for 96 dots per
  // inch; `doubledResourceId`, when not 0, the same at twice the size) as the
  // button's image at its display's scale and redraws the button; false
  // (image unchanged) when it cannot be loaded.
  bool SetBitmap(int resourceId, int doubledResourceId = 0);
  // The system's shield before the text: the button's action asks for
  // elevation. BCM_SETSHIELD tells the button (and accessibility) so; the
  // owner drawing draws it.
  void SetShield(bool shown);

  HWND Handle() const { return button; }
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  static LRESULT CALLBACK TrackMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
  void Detach();
  void SetHot(bool hot);
  HTHEME Theme();
  int ThemeState(const DRAWITEMSTRUCT& item) const;
  void DrawImage(HDC dc, int x, int y, bool disabled) const;
  void DrawLabel(HDC dc, RECT area, const DRAWITEMSTRUCT& item, int themeState);

  HWND button = nullptr;
  HICON shield = nullptr;  // the system's shared small shield while it is shown
  bool hot = false;
  HTHEME theme = nullptr;  // opened when first drawn with a style, closed when the style changes
  bool themeOpened = false;
  int width = 0;
  int height = 0;
  ScopedBitmap image;          // premultiplied, for alpha blending
  ScopedBitmap disabledImage;  // the same, greyed and lightened
};
