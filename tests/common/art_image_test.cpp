// Tests of program art: bitmap resources read (and refused), scaled for a
// display's scale without dark or coloured fringes, and composed.
#include "art_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// A bitmap resource as windres stores it: a 40-byte header, then rows padded
// to four bytes. The header's fields say what the case says, even where they
// do not match the bytes (no colour table is written).
struct Bitmap {
  // The defaults describe an uncompressed bitmap with a 40-byte header and no colour count, so a
  // case states only what it changes. In Bitmap{1, 1, 32, 0, 40, 1000} just the last value is
  // unusual.
  Bitmap(int width, int height, int bitCount, std::uint32_t compression = 0, std::uint32_t headerSize = 40,
         std::uint32_t coloursUsed = 0)
      : width(width), height(height), bitCount(bitCount), compression(compression), headerSize(headerSize),
        coloursUsed(coloursUsed) {}

  int width;
  int height;  // negative: top-down rows
  int bitCount;
  std::uint32_t compression;
  std::uint32_t headerSize;
  std::uint32_t coloursUsed;
  // Filled by the test and never derived from the width and height, so that too few bytes can be
  // given on purpose.
  std::vector<std::uint8_t> rows;  // as stored, padding included

  // Header fields that are not put here stay zero. The rows follow straight after the 40 bytes,
  // even when headerSize claims another length.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> bytes(40, 0);
    const auto put = [&](std::size_t at, std::uint32_t value, int size) {
      // Writes the lowest byte first whatever the machine's own order: 24 put in two bytes becomes
      // 18 00.
      for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(0, headerSize, 4);
    put(4, static_cast<std::uint32_t>(width), 4);
    // The conversion keeps the bits of a negative height, so -1 is stored as FF FF FF FF and reads
    // back as -1.
    put(8, static_cast<std::uint32_t>(height), 4);
    // The number of colour planes, which is 1 in a bitmap header.
    put(12, 1, 2);
    put(14, static_cast<std::uint32_t>(bitCount), 2);
    put(16, compression, 4);
    put(32, coloursUsed, 4);
    bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
  }
};

std::optional<ArtImage> Read(const Bitmap& bitmap) {
  const auto bytes = bitmap.Bytes();
  return ReadBitmapResource(bytes.data(), bytes.size());
}

// Pixels are 0xAARRGGBB. The width is widened before the multiplication, so the product is not
// computed in int.
ArtImage Uniform(int width, int height, std::uint32_t pixel) {
  return ArtImage{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel)};
}

TEST(ArtImage, ReadsBottomUpTwentyFourBitRowsWithMagentaAsTransparent) {
  // 3 pixels a row: 9 bytes and 3 of padding. Bottom row first.
  Bitmap bitmap{3, 2, 24};
  // Each pixel is stored blue, green, red: 00 00 FF is red and becomes 0xFFFF0000, and 10 20 30
  // becomes 0xFF302010. FF 00 FF is magenta, which turns into 0x00000000, colour included.
  bitmap.rows = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x10, 0x20, 0x30, 0, 0, 0,
                 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0, 0, 0};
  const auto image = Read(bitmap);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0xFF0000FF, 0xFF00FF00, 0xFFFFFFFF,  // top
                                                       0xFFFF0000, 0x00000000, 0xFF302010}));
}

TEST(ArtImage, ReadsTopDownThirtyTwoBitRowsWithTheirAlpha) {
  Bitmap bitmap{2, -1, 32};
  bitmap.rows = {0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0x00};
  const auto image = Read(bitmap);
  ASSERT_TRUE(image);
  // The second pixel keeps alpha 0 and its colour. Because the first has alpha 0x80, the fourth
  // byte is taken as real alpha for the whole picture.
  EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0x80332211, 0x00665544}));
}

// With the fourth byte zero in every pixel the picture would be invisible, so it is read as unused
// and the alpha becomes 0xFF. The height is positive, so the row stored second comes out first.
TEST(ArtImage, ReadsThirtyTwoBitRowsWithoutAnyAlphaAsOpaque) {
  Bitmap bitmap{1, 2, 32};
  bitmap.rows = {0x01, 0x02, 0x03, 0x00, 0x04, 0x05, 0x06, 0x00};
  const auto image = Read(bitmap);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, (std::vector<std::uint32_t>{0xFF060504, 0xFF030201}));
}

struct Refused {
  // Also becomes the name of the generated test, so it must be unique and made of characters that
  // GoogleTest allows in a name.
  const char* name;
  Bitmap bitmap;
};

class ArtImageRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(ArtImageRefuses, ABitmapItCannotShow) { EXPECT_FALSE(Read(GetParam().bitmap)); }

Bitmap WithRows(Bitmap bitmap, std::size_t bytes) {
  // Bytes of 0x7F are neither magenta nor zero alpha, so the filling gives no reason of its own
  // for a refusal.
  bitmap.rows.assign(bytes, 0x7F);
  return bitmap;
}

// The rows are sized so that the header field under test is what is wrong. INT_MIN has no positive
// counterpart in int, so negating it for a top-down bitmap would overflow. The short case gives 23
// of the 24 bytes that two rows of 12 need, and 1000 colours would take far more than the 44 bytes
// there are.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArtImageRefuses,
    ::testing::Values(Refused{"EightBitColours", WithRows(Bitmap{4, 1, 8}, 4)},
                      Refused{"RunLengthCompressed", WithRows(Bitmap{1, 1, 32, 1}, 4)},
                      Refused{"BitFields", WithRows(Bitmap{1, 1, 32, 3}, 4)},
                      Refused{"NoWidth", WithRows(Bitmap{0, 1, 32}, 4)},
                      Refused{"NegativeWidth", WithRows(Bitmap{-1, 1, 32}, 4)},
                      Refused{"NoHeight", WithRows(Bitmap{1, 0, 32}, 4)},
                      Refused{"HeightWithoutPositiveTwin", WithRows(Bitmap{1, INT_MIN, 32}, 4)},
                      Refused{"WiderThanArtIs", WithRows(Bitmap{kMaxArtSide + 1, 1, 32}, 4 * (kMaxArtSide + 1))},
                      // 3 pixels of 24 bits need 12 bytes a row with the padding.
                      Refused{"LastRowShort", WithRows(Bitmap{3, 2, 24}, 23)},
                      Refused{"ColourTableBeyondTheBytes", WithRows(Bitmap{1, 1, 32, 0, 40, 1000}, 4)},
                      Refused{"HeaderShorterThanItsFields", WithRows(Bitmap{1, 1, 32, 0, 12}, 4)},
                      Refused{"HeaderLongerThanTheBytes", WithRows(Bitmap{1, 1, 32, 0, 400}, 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArtImage, RefusesFewerBytesThanAHeader) {
  // The first byte announces a 40-byte header, yet only 39 bytes exist. The size passed in has to
  // be compared before the header's own fields are relied on.
  const std::uint8_t bytes[39] = {40};
  EXPECT_FALSE(ReadBitmapResource(bytes, sizeof bytes));
  EXPECT_FALSE(ReadBitmapResource(nullptr, 0));
}

TEST(ArtImage, HalvingKeepsTheColourOfAnEdgeAndHalvesItsCover) {
  // Opaque red beside transparent black: a plain average would darken the edge.
  ArtImage edge{2, 2, {0xFFFF0000, 0x00000000, 0xFFFF0000, 0x00000000}};
  const ArtImage half = ScaleArt(edge, 1, 1);
  ASSERT_EQ(half.pixels.size(), 1u);
  // The mean alpha of 255, 0, 255 and 0 is 127.5, rounded to 0x80. The colour is weighted by
  // alpha, so the transparent black pixels add nothing and the red stays at FF instead of falling
  // to about half.
  EXPECT_EQ(half.pixels[0], 0x80FF0000u);
}

TEST(ArtImage, ScalingByAFractionLeavesAUniformPictureUniform) {
  // The factors are 3/4, 5/4, 5/8 and 3/2, so target pixels cover parts of source pixels. Weights
  // that do not add up exactly, or rounding that drifts, would show as a channel off by one.
  for (const auto& [from, to] : {std::pair{96, 72}, std::pair{48, 60}, std::pair{32, 20}, std::pair{16, 24}}) {
    const ArtImage scaled = ScaleArt(Uniform(from, from, 0xFF3060C0), to, to);
    ASSERT_EQ(scaled.width, to);
    ASSERT_EQ(scaled.height, to);
    for (std::uint32_t pixel : scaled.pixels) ASSERT_EQ(pixel, 0xFF3060C0u) << from << " to " << to;
  }
}

TEST(ArtImage, AnEmptyPictureScalesToATransparentOne) {
  const ArtImage scaled = ScaleArt(ArtImage{}, 3, 0);
  EXPECT_EQ(scaled.width, 3);
  // The height asked for was 0. A side is raised to at least 1, which gives 3 transparent pixels.
  EXPECT_EQ(scaled.height, 1);
  EXPECT_EQ(scaled.pixels, std::vector<std::uint32_t>(3, 0));
}

struct DpiCase {
  int dpi;
  bool withDoubled;
  // The expected width and height, 48 * dpi / 96: at 120 dpi this is 60. A dpi of 0 is treated
  // like 96 and gives 48.
  int side;
  std::uint32_t colour;  // which of the two drawings was used
};

class ArtForDisplay : public ::testing::TestWithParam<DpiCase> {};

TEST_P(ArtForDisplay, TakesTheNearestDrawingAtOrAboveTheSize) {
  // The two drawings differ only in the lowest byte. Since scaling leaves a uniform picture
  // uniform, the colour of the result tells which one it came from.
  const ArtImage base = Uniform(48, 48, 0xFF000001);
  const std::optional<ArtImage> doubled =
      GetParam().withDoubled ? std::optional<ArtImage>(Uniform(96, 96, 0xFF000002)) : std::nullopt;
  const ArtImage shown = ArtForDpi(base, doubled, GetParam().dpi);
  EXPECT_EQ(shown.width, GetParam().side);
  EXPECT_EQ(shown.height, GetParam().side);
  EXPECT_EQ(shown.pixels.front(), GetParam().colour);
  EXPECT_EQ(shown.pixels.back(), GetParam().colour);
}

// At 120 dpi the side of 60 is above the base's 48, so the doubled drawing is reduced from 96. At
// 288 dpi neither reaches 144 and the larger is enlarged. Without a doubled drawing, 144 dpi has
// to enlarge the base to 72.
INSTANTIATE_TEST_SUITE_P(Scales, ArtForDisplay,
                         ::testing::Values(DpiCase{96, true, 48, 0xFF000001}, DpiCase{72, true, 36, 0xFF000001},
                                           DpiCase{120, true, 60, 0xFF000002}, DpiCase{144, true, 72, 0xFF000002},
                                           DpiCase{192, true, 96, 0xFF000002}, DpiCase{288, true, 144, 0xFF000002},
                                           DpiCase{144, false, 72, 0xFF000001}, DpiCase{0, true, 48, 0xFF000001}));

TEST(ArtImage, ComposesOverTheBackgroundByAlpha) {
  const ArtImage image{3, 1, {0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF}};
  // For alpha 0x80 over 0x20 the sum is (255 * 128 + 32 * 127) / 255, about 144, which is 0x90.
  // The background is given with a top byte of 0, but the result is opaque throughout.
  EXPECT_EQ(ComposeOver(image, 0x00204060), (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF90A0B0, 0xFF204060}));
}

TEST(ArtImage, PremultipliesTheColourByAlpha) {
  const ArtImage image{3, 1, {0xFF102030, 0x80FF8000, 0x00FFFFFF}};
  // With alpha 0x80 the channel FF becomes 80 and 80 becomes 40, as 128 * 128 / 255 is about 64.
  // Alpha 0 clears the colour as well, so hidden white cannot show up when the pixel is added to a
  // background.
  EXPECT_EQ(Premultiplied(image), (std::vector<std::uint32_t>{0xFF102030, 0x80804000, 0x00000000}));
}

}  // namespace
