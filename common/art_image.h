// Program art as pixels: read from a bitmap resource, scaled to the scale of
// the display it is shown on, and composed over a background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Top-down rows of 0xAARRGGBB pixels, alpha straight (not premultiplied).
struct ArtImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The largest side a bitmap resource may have; art is far smaller.
constexpr int kMaxArtSide = 1024;

// The art of a bitmap resource: the bytes a .bmp file holds after its file
// header (the BITMAPINFOHEADER, any colour table, then the rows). Reads
// uncompressed 32-bit rows with alpha, and 24-bit rows in which magenta
// (255, 0, 255) is transparent; a 32-bit image whose alpha is zero all
// through was written by a program that knows no alpha, and is opaque.
// Nothing for any other format, a side of 0 or over kMaxArtSide, or rows the
// bytes do not hold.
std::optional<ArtImage> ReadBitmapResource(const std::uint8_t* bytes, std::size_t size);

// The side that `side` pixels drawn for 96 dots per inch take at `dpi`.
int ScaledArtSide(int side, int dpi);

// `image` resized to width x height (each at least 1): every new pixel is
// the average of the area of `image` it covers, weighted by alpha, so that
// transparent pixels lend no colour to the edges.
ArtImage ScaleArt(const ArtImage& image, int width, int height);

// The art to show at `dpi`: `base` (drawn for 96 dots per inch), or
// `doubled` (the same drawn at twice the size, when there is one) where the
// target is larger than `base`, scaled to the target unless already at it.
ArtImage ArtForDpi(const ArtImage& base, const std::optional<ArtImage>& doubled, int dpi);

// Opaque pixels (alpha 0xFF): `image` laid over `background` (0x00RRGGBB).
std::vector<std::uint32_t> ComposeOver(const ArtImage& image, std::uint32_t background);

// 0xAARRGGBB pixels with the colour multiplied by alpha, as alpha blending
// takes them.
std::vector<std::uint32_t> Premultiplied(const ArtImage& image);
