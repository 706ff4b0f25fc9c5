// Shows how two screenshots differ, for the golden replays: writes one picture with the expected
// one, the actual one and the difference side by side (differing pixels magenta, the rest dimmed).
// Usage: png_diff EXPECTED.png ACTUAL.png OUT.png; exit code 0 same pixels, 1 they differ, 2 a
// picture could not be read or written.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Rows run from the top without padding, three bytes a pixel. At does no range check, so callers
// ask Inside first.
struct Picture {
  unsigned width_px = 0;
  unsigned height_px = 0;
  std::vector<uint8_t> rgb;

  bool Inside(unsigned x, unsigned y) const { return x < width_px && y < height_px; }
  const uint8_t* At(unsigned x, unsigned y) const {
    // The widening to size_t comes before the multiplication, so large pictures don't wrap in
    // unsigned arithmetic. In a picture 10 wide, pixel (2, 1) starts at byte (10 + 2) * 3 = 36.
    return &rgb[(static_cast<std::size_t>(y) * width_px + x) * 3];
  }
};

std::optional<Picture> Read(const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return std::nullopt;
  // The format is set between the two calls: the first fills in the size, while PNG_IMAGE_SIZE and
  // the second work from the format. With no background given, transparent pixels blend onto the
  // zeroed buffer, that is onto black.
  image.format = PNG_FORMAT_RGB;
  Picture picture{image.width, image.height, std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return std::nullopt;
  return picture;
}

constexpr unsigned kGapPx = 4;
constexpr uint8_t kGapGrey = 0x80;
constexpr uint8_t kMagenta[3] = {0xFF, 0x00, 0xFF};
constexpr uint8_t kMissing[3] = {0x40, 0x00, 0x40};  // where one picture has no pixel

void Put(Picture& out, unsigned x, unsigned y, const uint8_t* rgb) {
  std::copy(rgb, rgb + 3, &out.rgb[(static_cast<std::size_t>(y) * out.width_px + x) * 3]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png_diff EXPECTED.png ACTUAL.png OUT.png\n");
    return 2;
  }
  const std::optional<Picture> expected = Read(argv[1]);
  const std::optional<Picture> actual = Read(argv[2]);
  if (!expected || !actual) {
    std::fprintf(stderr, "png_diff: %s is no PNG picture that can be read\n",
                 expected ? argv[2] : argv[1]);
    return 2;
  }
  // The larger of each dimension is taken, so pictures of unequal size can still be compared.
  const unsigned width_px = std::max(expected->width_px, actual->width_px);
  const unsigned height_px = std::max(expected->height_px, actual->height_px);
  // For pictures 320 wide this makes 968, with panels starting at 0, 324 and 648.
  Picture out{width_px * 3 + kGapPx * 2, height_px, {}};
  // The loop below writes only the panels, so the gaps keep this grey.
  out.rgb.assign(static_cast<std::size_t>(out.width_px) * out.height_px * 3, kGapGrey);

  long differing = 0;
  for (unsigned y = 0; y < height_px; ++y) {
    for (unsigned x = 0; x < width_px; ++x) {
      const bool in_expected = expected->Inside(x, y);
      const bool in_actual = actual->Inside(x, y);
      Put(out, x, y, in_expected ? expected->At(x, y) : kMissing);
      Put(out, width_px + kGapPx + x, y, in_actual ? actual->At(x, y) : kMissing);
      // The Inside results guard both At calls. A position outside either picture counts as
      // differing, even one outside both.
      const bool same = in_expected && in_actual &&
                        std::equal(expected->At(x, y), expected->At(x, y) + 3, actual->At(x, y));
      uint8_t dimmed[3] = {0, 0, 0};
      if (same) {
        // A quarter of the brightness, at most 63, lets the magenta stand out.
        for (int c = 0; c < 3; ++c) dimmed[c] = expected->At(x, y)[c] / 4;
      }
      Put(out, 2 * (width_px + kGapPx) + x, y, same ? dimmed : kMagenta);
      if (!same) ++differing;
    }
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = out.width_px;
  image.height = out.height_px;
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, argv[3], 0, out.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "png_diff: cannot write %s: %s\n", argv[3], image.message);
    return 2;
  }
  // The total is that of the combined size, which can exceed either picture's own.
  std::printf("%ld of %ux%u pixels differ (expected | actual | difference in %s)\n", differing,
              width_px, height_px, argv[3]);
  return differing == 0 ? 0 : 1;
}
