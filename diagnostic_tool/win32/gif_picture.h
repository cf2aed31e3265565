// An animated GIF picture in an owner-drawn static control: GDI+ decodes the
// frames, a timer on the control steps through them with the file's delays.
// Our stand-in for the picture kit: load from a file, draw (animate), unload.
#pragma once

#include <windows.h>

#include <string>

#include "dialog.h"

// GDI+ for the program's lifetime (GdiplusStartup .. GdiplusShutdown).
class GdiplusSession {
 public:
  GdiplusSession();
  ~GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

 private:
  ULONG_PTR token = 0;
};

class GifPicture final : public OwnerDrawnControl {
 public:
  GifPicture() = default;
  ~GifPicture() override;
  GifPicture(const GifPicture&) = delete;
  GifPicture& operator=(const GifPicture&) = delete;

  // Takes over static `id` of `dialog` (made owner-drawn); false when there
  // is no such control.
  bool Attach(HWND dialog, int id);
  // Loads the GIF file (unloading any other); false, with nothing loaded,
  // when the file is missing or cannot be decoded.
  bool Load(const std::string& path);
  // Shows the first frame and starts stepping through the others.
  void Draw();
  // Ends the animation and frees the picture; the control draws nothing.
  void Unload();
  bool Loaded() const { return image != nullptr; }

  void DrawItem(const DRAWITEMSTRUCT& item) override;

 private:
  static void CALLBACK OnFrameTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  void ShowFrame(UINT index);

  HWND control = nullptr;
  void* image = nullptr;  // GpImage
  GUID dimension{};
  UINT frameCount = 0;
  UINT frame = 0;
  std::basic_string<UINT> delays;  // milliseconds per frame
};
