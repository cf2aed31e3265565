// Owner-drawn push button that shows a bitmap to the left of its text. Where
// a visual style is active it is drawn with it (normal, hot under the mouse,
// pressed, disabled, default); otherwise in the classic look with a pressed
// look, the default frame, a focus frame and a greyed image when disabled.
//
// To the dialog manager it is a push button like any other: it answers
// WM_GETDLGCODE as a default or a plain push button and takes BM_SETSTYLE, so
// the default moves to it when it gets the focus and Enter presses it; Space
// presses it too. It follows changes of the system colours and of the visual
// style.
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
  // from now on; a default push button stays the default. False when the
  // dialog has no such control.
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
  // Whether the button is the dialog's default button now.
  bool IsDefault() const { return isDefault; }
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  static LRESULT CALLBACK TrackMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
  void Detach();
  void SetHot(bool hot);
  // BM_SETSTYLE: the default state follows the type asked for, while the
  // window stays owner-drawn.
  void SetButtonStyle(WPARAM style, bool redraw);
  // After the focus arrived: the dialog is asked to move the default here,
  // as it does when Tab brings the focus, and on a page the outer dialog's
  // default button gives up its default look.
  void TakeDefault();
  // WM_KILLFOCUS: leaving a page for a control of the outer dialog that is
  // no push button gives the default back to the outer dialog's button.
  void GiveBackDefault(HWND newFocus);
  // The dialog that holds this button's dialog as a page; null when the
  // button's dialog is the outermost one.
  HWND OuterDialog() const;
  HTHEME Theme();
  int ThemeState(const DRAWITEMSTRUCT& item) const;
  void DrawImage(HDC dc, int x, int y, bool disabled) const;
  void DrawLabel(HDC dc, RECT area, const DRAWITEMSTRUCT& item, int themeState);

  HWND button = nullptr;
  HICON shield = nullptr;  // the system's shared small shield while it is shown
  bool hot = false;
  bool isDefault = false;
  HTHEME theme = nullptr;  // opened when first drawn with a style, closed when the style changes
  bool themeOpened = false;
  int width = 0;
  int height = 0;
  ScopedBitmap image;          // premultiplied, for alpha blending
  ScopedBitmap disabledImage;  // the same, greyed and lightened
};
