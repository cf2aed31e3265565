// The program's art at the scale of the window that shows it: bitmap
// resources read and scaled to the display's dots per inch, the bitmaps GDI
// draws, and icons at the sizes the system asks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "art_image.h"
#include "scoped_handle.h"
#include "window_dpi.h"

// Bitmap resource `id` of the program drawn for 96 dots per inch, with
// `doubledId` (0: none) the same drawn at twice the size, as shown at `dpi`.
// Nothing when `id` is missing or in a format ReadBitmapResource refuses.
std::optional<ArtImage> LoadArtForDpi(int id, int doubledId, int dpi);

// Icon resource `id` of the program at the size the system asks for its small
// icons (title bar, tray: SM_CXSMICON) or its large ones (Alt+Tab:
// SM_CXICON) at its scale, from the icon's image of that size where it has
// one; invalid when it cannot be loaded.
enum class IconSize { Small, Large };
ScopedIcon LoadProgramIcon(int id, IconSize size);

// A 32-bit top-down DIB section holding `pixels` (width x height of them,
// alpha included); invalid when the sizes do not match or GDI cannot make it.
ScopedBitmap MakeDibSection(int width, int height, const std::vector<std::uint32_t>& pixels);

// The same without alpha, 24 bits a pixel: what a picture control is given.
// Common Controls 6 copies a 32-bit bitmap it is given (to draw its alpha),
// so that the bitmap it hands back is no longer the caller's.
ScopedBitmap MakeOpaqueDibSection(int width, int height, const std::vector<std::uint32_t>& pixels);
