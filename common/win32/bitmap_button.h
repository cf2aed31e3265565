// Owner-drawn push button that shows a bitmap to the left of its text, with
// a pressed look, a focus frame and a greyed look when disabled.
//
// Bitmaps are 24- or 32-bit BMP resources; pixels of the key colour magenta
// (255, 0, 255) are transparent and show the button face.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "dialog.h"

class BitmapButton final : public OwnerDrawnControl {
 public:
  BitmapButton() = default;
  ~BitmapButton() override;
  BitmapButton(const BitmapButton&) = delete;
  BitmapButton& operator=(const BitmapButton&) = delete;

  // Takes over button `id` of `dialog`: makes it owner-drawn and draws it
  // from now on. False when the dialog has no such control.
  bool Attach(HWND dialog, int id);
  // Loads bitmap resource `resourceId` of the program as the button's image
  // and redraws the button; false (image unchanged) when it cannot be loaded.
  bool SetBitmap(int resourceId);
  // The system's shield before the text: the button's action asks for
  // elevation. BCM_SETSHIELD tells the button (and accessibility) so; the
  // owner drawing draws it.
  void SetShield(bool shown);

  HWND Handle() const { return button; }
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  void DrawImage(HDC dc, int x, int y, bool disabled) const;

  HWND button = nullptr;
  HICON shield = nullptr;  // the system's shared small shield while it is shown
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;          // top-down BGRA rows
  std::vector<std::uint32_t> disabledPixels;  // the same, greyed and lightened
};
