// The program's art at a window's scale.
#include "program_art.h"

#include <cstring>

namespace {

// Reads the executable's own bitmap and icon resources and turns pixel vectors into GDI bitmaps.
// LoadArtForDpi fetches one or two resources through LoadArt and leaves the scaling to ArtForDpi.
// Both public section makers go through MakeSection, which checks the sizes, creates the section
// and hands each row's address to a lambda that writes one pixel format. Nothing is cached, and
// failure comes back as an empty optional or an invalid holder.
std::optional<ArtImage> LoadArt(int id) {
  HMODULE program = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  if (!found) return std::nullopt;
  const void* bytes = LockResource(LoadResource(program, found));
  if (!bytes) return std::nullopt;
  return ReadBitmapResource(static_cast<const std::uint8_t*>(bytes), SizeofResource(program, found));
}

}  // namespace

std::optional<ArtImage> LoadArtForDpi(int id, int doubledId, int dpi) {
  const std::optional<ArtImage> base = LoadArt(id);
  if (!base) return std::nullopt;
  // Art at twice the size is optional: when its resource is missing or unreadable, ArtForDpi gets
  // an empty optional and works from the base alone.
  const std::optional<ArtImage> doubled = doubledId ? LoadArt(doubledId) : std::nullopt;
  return ArtForDpi(*base, doubled, dpi);
}

ScopedIcon LoadProgramIcon(int id, IconSize size) {
  const bool smallIcon = size == IconSize::Small;
  // Without LR_SHARED the icon is the caller's own, as the DestroyIcon in ScopedIcon requires.
  return ScopedIcon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON,
                                                  GetSystemMetrics(smallIcon ? SM_CXSMICON : SM_CXICON),
                                                  GetSystemMetrics(smallIcon ? SM_CYSMICON : SM_CYICON), LR_DEFAULTCOLOR)));
}

namespace {

// A top-down DIB section of `bitCount` (24 or 32) bits a pixel, its rows
// written by `writeRow(row, y)`.
template <typename WriteRow>
ScopedBitmap MakeSection(int width, int height, int bitCount, const std::vector<std::uint32_t>& pixels,
                         WriteRow writeRow) {
  // The row writers index `pixels` unchecked, so the count must match exactly. The signs are
  // tested first because a negative int cast to size_t would become a huge number.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return ScopedBitmap();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the pixels are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ScopedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap.IsValid() || !bits) return ScopedBitmap();
  // DIB rows are padded to a multiple of 4 bytes. Five pixels at 24 bits: (120 + 31) / 32 = 4,
  // times 4 = 16 bytes, 15 of colour and 1 of padding.
  const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
  for (int y = 0; y < height; ++y) writeRow(static_cast<std::uint8_t*>(bits) + stride * y, y);
  return bitmap;
}

}  // namespace

ScopedBitmap MakeDibSection(int width, int height, const std::vector<std::uint32_t>& pixels) {
  return MakeSection(width, height, 32, pixels, [&](std::uint8_t* row, int y) {
    std::memcpy(row, pixels.data() + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width) * 4);
  });
}

ScopedBitmap MakeOpaqueDibSection(int width, int height, const std::vector<std::uint32_t>& pixels) {
  return MakeSection(width, height, 24, pixels, [&](std::uint8_t* row, int y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
      // A 24-bit DIB stores blue, green, red, so the low byte goes first: 0xFF112233 becomes 33 22
      // 11 and the alpha FF is dropped.
      row[3 * x] = static_cast<std::uint8_t>(pixel);
      row[3 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
      row[3 * x + 2] = static_cast<std::uint8_t>(pixel >> 16);
    }
  });
}
