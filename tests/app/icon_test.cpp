// The installed icons and the icon the program carries come from one piece of art: every size is
// the art scaled by a whole number, pixel for pixel, transparency included.
#include "app/icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct RgbaPng {
  unsigned width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Width and height are set only once the pixels are decoded, so a missing or damaged file comes
// back as 0 by 0, even when the byte buffer is already sized. The caller's size check then fails
// before Argb can index the buffer.
RgbaPng ReadRgba(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbaPng png;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
  image.format = PNG_FORMAT_RGBA;
  png.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr)) return png;
  png.width = image.width;
  png.height = image.height;
  return png;
}

// The bytes lie in memory as R, G, B, A, while the art packs a pixel with alpha on top: bytes 10
// 20 30 FF hex become 0xFF102030.
uint32_t Argb(const RgbaPng& png, unsigned x, unsigned y) {
  const uint8_t* p = &png.rgba[(static_cast<size_t>(y) * png.width + x) * 4];
  return uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

TEST(Icon, EveryInstalledSizeIsTheArtScaledByAWholeNumber) {
  std::istringstream sizes(ZIRKOPAN_ICON_SIZES);
  int count = 0;
  for (unsigned size_px; sizes >> size_px; ++count) {
    const std::string name = std::to_string(size_px) + "x" + std::to_string(size_px);
    RgbaPng png = ReadRgba(ZIRKOPAN_ICON_DIR "/" + name + "/apps/" ZIRKOPAN_APP_ID ".png");
    ASSERT_EQ(png.width, size_px) << name;
    ASSERT_EQ(png.height, size_px) << name;
    const unsigned factor = size_px / app::kIconSizePx;
    int wrong = 0;
    for (unsigned y = 0; y < size_px; ++y) {
      for (unsigned x = 0; x < size_px; ++x) {
        // Whole-number division repeats each art pixel in both directions: at twice the art's size
        // the factor is 2, and columns 0 and 1 both read art column 0.
        uint32_t art = app::IconPixels[(y / factor) * app::kIconSizePx + x / factor];
        // A transparent pixel's colour is nobody's business.
        if (art == 0 ? Argb(png, x, y) >> 24 != 0 : Argb(png, x, y) != art) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << name;
  }
  // An empty or unparsable list would end the loop with no icon compared, and only this count
  // would fail.
  EXPECT_EQ(count, 6);
}

TEST(Icon, IsOpaqueInsideWithTransparentCorners) {
  auto at = [](int x, int y) { return app::IconPixels[y * app::kIconSizePx + x]; };
  const int last = app::kIconSizePx - 1;
  for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
    EXPECT_EQ(at(x, y), 0u) << x << "," << y;
  }
  EXPECT_EQ(at(app::kIconSizePx / 2, app::kIconSizePx / 2) >> 24, 0xFFu);
}

}  // namespace
