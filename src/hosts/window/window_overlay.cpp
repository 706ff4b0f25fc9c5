// The overlay's box: the text as code page 437, each glyph pixel a square of pixels.
#include "hosts/window/window_overlay.h"

#include <algorithm>
#include <string_view>

#include "pc/cp437.h"
#include "pc/fonts.h"

namespace pc {
namespace {

constexpr uint32_t kOverlayInk = 0xFFFFFF;
constexpr uint32_t kOverlayPaper = 0x000000;
constexpr int kGlyphPx = 8;
// The glyphs' size: one glyph pixel for every 300 rows of the picture, so 16 pixel high letters
// in a picture of 768 rows and 24 in one of 1080.
constexpr int kPictureRowsPerGlyphPixel = 300;

std::string Cp437Of(const std::string& utf8) {
  std::string codes;
  std::string_view rest = utf8;
  while (!rest.empty()) {
    std::optional<char32_t> c = TakeCodePoint(rest);
    codes += static_cast<char>(c ? Cp437FromUnicode(*c).value_or('?') : '?');
  }
  return codes;
}

}  // namespace

OverlayImage DrawOverlay(const std::string& text, const Viewport& view) {
  OverlayImage overlay;
  int scale = std::max(1, view.height_px / kPictureRowsPerGlyphPixel);
  std::string codes = Cp437Of(text);
  // The box: the text with half a glyph of paper around it, half a glyph in from the corner.
  auto box_width_px = [&](std::size_t length, int at_scale) {
    return (static_cast<int>(length) + 1) * kGlyphPx * at_scale;
  };
  auto fits = [&](std::size_t length, int at_scale) {
    return box_width_px(length, at_scale) + kGlyphPx * at_scale <= view.width_px;
  };
  while (scale > 1 && !fits(codes.size(), scale)) --scale;
  if (!fits(codes.size(), scale)) {
    std::size_t length = codes.size();
    while (length > 3 && !fits(length, scale)) --length;
    codes = "..." + codes.substr(codes.size() - (length - 3));
    if (!fits(codes.size(), scale)) return overlay;  // a picture too small for any text
  }
  const int pad_px = kGlyphPx / 2 * scale;
  overlay.place = {view.x_px + pad_px, view.y_px + pad_px, box_width_px(codes.size(), scale),
                   (kGlyphPx + kGlyphPx) * scale};
  overlay.pixels.assign(static_cast<std::size_t>(overlay.place.width_px) * overlay.place.height_px,
                        kOverlayPaper);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto& glyph = kFont8x8[static_cast<uint8_t>(codes[i])];
    for (int row = 0; row < kGlyphPx; ++row) {
      for (int column = 0; column < kGlyphPx; ++column) {
        if (!(glyph[row] & (0x80 >> column))) continue;
        const int x_px = pad_px + (static_cast<int>(i) * kGlyphPx + column) * scale;
        const int y_px = pad_px + row * scale;
        for (int dy = 0; dy < scale; ++dy) {
          std::fill_n(overlay.pixels.begin() +
                          static_cast<std::ptrdiff_t>(y_px + dy) * overlay.place.width_px + x_px,
                      scale, kOverlayInk);
        }
      }
    }
  }
  return overlay;
}

}  // namespace pc
