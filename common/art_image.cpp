// Program art as pixels: bitmap resources read, scaled and composed.
#include "art_image.h"

#include <algorithm>
#include <cmath>

namespace {

// The top byte must stay zero: the 24-bit branch builds its colour with alpha 0 before comparing,
// so a key with alpha set would match no pixel.
constexpr std::uint32_t kMagenta = 0x00FF00FF;
constexpr std::size_t kInfoHeaderSize = 40;

// Assembles little-endian values byte by byte, so the resource pointer needs no particular
// alignment.
std::uint32_t Read16(const std::uint8_t* at) { return at[0] | (static_cast<std::uint32_t>(at[1]) << 8); }

std::uint32_t Read32(const std::uint8_t* at) { return Read16(at) | (Read16(at + 2) << 16); }

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

std::uint32_t Pixel(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

}  // namespace

std::optional<ArtImage> ReadBitmapResource(const std::uint8_t* bytes, std::size_t size) {
  // Every header field read below lies within these 40 bytes, so this check has to precede the
  // reads.
  if (!bytes || size < kInfoHeaderSize) return std::nullopt;
  const std::uint32_t headerSize = Read32(bytes);
  const auto width = static_cast<std::int32_t>(Read32(bytes + 4));
  const auto signedHeight = static_cast<std::int32_t>(Read32(bytes + 8));
  const std::uint32_t bitCount = Read16(bytes + 14);
  const std::uint32_t compression = Read32(bytes + 16);
  const std::uint32_t coloursUsed = Read32(bytes + 32);
  if (headerSize < kInfoHeaderSize || headerSize > size) return std::nullopt;
  if (compression != 0 /* BI_RGB */ || (bitCount != 24 && bitCount != 32)) return std::nullopt;
  // A negative height means top-down rows; INT32_MIN has no positive twin.
  if (signedHeight == INT32_MIN) return std::nullopt;
  const int height = signedHeight < 0 ? -signedHeight : signedHeight;
  if (width <= 0 || width > kMaxArtSide || height <= 0 || height > kMaxArtSide) return std::nullopt;

  // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12
  // bytes for 9 bytes of colour.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
  // The rows start after the header's own stated size, which may exceed 40, and after any colour
  // table. The 64-bit sum keeps a huge colour count from wrapping.
  const std::uint64_t rowsAt = static_cast<std::uint64_t>(headerSize) + static_cast<std::uint64_t>(coloursUsed) * 4;
  // The first test keeps size - rowsAt from wrapping below zero in the second.
  if (rowsAt > size || stride * static_cast<std::uint64_t>(height) > size - rowsAt) return std::nullopt;

  ArtImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // With a positive height the last stored row is the top one, so the order is flipped to give
    // top-down pixels.
    const int sourceRow = signedHeight < 0 ? y : height - 1 - y;
    const std::uint8_t* row = bytes + rowsAt + stride * static_cast<std::uint64_t>(sourceRow);
    for (int x = 0; x < width; ++x) {
      std::uint32_t& pixel = image.pixels[static_cast<std::size_t>(y) * width + x];
      if (bitCount == 32) {
        const std::uint8_t* at = row + static_cast<std::size_t>(x) * 4;
        pixel = Pixel(at[3], at[2], at[1], at[0]);
        anyAlpha = anyAlpha || at[3] != 0;
      } else {
        const std::uint8_t* at = row + static_cast<std::size_t>(x) * 3;
        const std::uint32_t colour = Pixel(0, at[2], at[1], at[0]);
        // Only exact magenta becomes transparent; a nearly magenta edge pixel stays opaque.
        pixel = colour == kMagenta ? 0 : (colour | 0xFF000000u);
      }
    }
  }
  // This can be decided only after all rows are read, since one non-zero alpha anywhere means the
  // channel is real.
  if (bitCount == 32 && !anyAlpha)
    for (std::uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;
  return image;
}

int ScaledArtSide(int side, int dpi) {
  if (side <= 0 || dpi <= 0) return side;
  // Adding 48, half of 96, rounds to the nearest pixel: 15 at 120 dpi is 18.75 and gives 19. A
  // tiny side at a low dpi can come out as 0, which ScaleArt raises to 1.
  return static_cast<int>((static_cast<std::int64_t>(side) * dpi + 48) / 96);
}

ArtImage ScaleArt(const ArtImage& image, int width, int height) {
  ArtImage scaled;
  scaled.width = std::max(width, 1);
  scaled.height = std::max(height, 1);
  // Starts fully transparent, which is also the result when the source is empty or holds too few
  // pixels.
  scaled.pixels.assign(static_cast<std::size_t>(scaled.width) * scaled.height, 0);
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height)
    return scaled;
  // Source pixels per target pixel, below 1 when enlarging. From 3 to 2 the step is 1.5: the first
  // target pixel covers source pixel 0 and half of pixel 1.
  const double stepX = static_cast<double>(image.width) / scaled.width;
  const double stepY = static_cast<double>(image.height) / scaled.height;
  for (int ty = 0; ty < scaled.height; ++ty) {
    const double top = ty * stepY, bottom = top + stepY;
    for (int tx = 0; tx < scaled.width; ++tx) {
      const double left = tx * stepX, right = left + stepX;
      double alpha = 0, red = 0, green = 0, blue = 0, area = 0;
      // The image.height bound matters as well as bottom, because floating-point rounding may push
      // bottom slightly past the last row.
      for (int sy = static_cast<int>(top); sy < image.height && sy < bottom; ++sy) {
        const double coverY = std::min<double>(sy + 1, bottom) - std::max<double>(sy, top);
        for (int sx = static_cast<int>(left); sx < image.width && sx < right; ++sx) {
          const double cover = coverY * (std::min<double>(sx + 1, right) - std::max<double>(sx, left));
          if (cover <= 0) continue;
          const std::uint32_t pixel = image.pixels[static_cast<std::size_t>(sy) * image.width + sx];
          const double weight = cover * Channel(pixel, 24);
          alpha += weight;
          red += weight * Channel(pixel, 16);
          green += weight * Channel(pixel, 8);
          blue += weight * Channel(pixel, 0);
          area += cover;
        }
      }
      // A wholly transparent area keeps its zero pixel, and the division by alpha below is
      // avoided.
      if (alpha <= 0 || area <= 0) continue;
      const auto round = [](double value) { return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 255.0))); };
      // Alpha is averaged over the area, colour over the alpha weight. An opaque red and a
      // transparent pixel in equal parts give alpha 127.5, rounded to 128, with red still 255.
      scaled.pixels[static_cast<std::size_t>(ty) * scaled.width + tx] =
          Pixel(round(alpha / area), round(red / alpha), round(green / alpha), round(blue / alpha));
    }
  }
  return scaled;
}

ArtImage ArtForDpi(const ArtImage& base, const std::optional<ArtImage>& doubled, int dpi) {
  const int width = ScaledArtSide(base.width, dpi);
  const int height = ScaledArtSide(base.height, dpi);
  // The width alone decides. With a 16-pixel base and a 32-pixel double, 144 dpi wants 24 and
  // shrinks the double, 192 dpi returns the double unscaled, and 96 dpi returns the base.
  const bool useDoubled = doubled && doubled->width > 0 && width > base.width;
  const ArtImage& source = useDoubled ? *doubled : base;
  if (source.width == width && source.height == height) return source;
  return ScaleArt(source, width, height);
}

std::vector<std::uint32_t> ComposeOver(const ArtImage& image, std::uint32_t background) {
  std::vector<std::uint32_t> composed(image.pixels.size());
  for (std::size_t i = 0; i < composed.size(); ++i) {
    const std::uint32_t pixel = image.pixels[i], alpha = Channel(pixel, 24);
    const auto mix = [&](int shift) {
      // The two weights sum to 255, so a channel cannot overflow; 127 rounds to nearest. Channel
      // 200 at alpha 128 over 100 gives (25600 + 12700 + 127) / 255 = 150.
      return (Channel(pixel, shift) * alpha + Channel(background, shift) * (255 - alpha) + 127) / 255;
    };
    composed[i] = Pixel(0xFF, mix(16), mix(8), mix(0));
  }
  return composed;
}

std::vector<std::uint32_t> Premultiplied(const ArtImage& image) {
  std::vector<std::uint32_t> result(image.pixels.size());
  for (std::size_t i = 0; i < result.size(); ++i) {
    const std::uint32_t pixel = image.pixels[i], alpha = Channel(pixel, 24);
    // No colour channel can exceed alpha after this: 255 at alpha 128 becomes 128, so 0x80FF0000
    // turns into 0x80800000.
    const auto times = [&](int shift) { return (Channel(pixel, shift) * alpha + 127) / 255; };
    result[i] = Pixel(alpha, times(16), times(8), times(0));
  }
  return result;
}
