// Block mosaics. A sextant's three rows do not fall on whole pixels of an 8-pixel cell, so each
// part's average weighs the pixels by how much of them it covers.
#include "hosts/terminal/terminal_blocks.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "hosts/common/frame.h"

namespace pc {
namespace {

constexpr char32_t kUpperHalfBlock = U'\u2580';
constexpr char32_t kFullBlock = U'\u2588';
constexpr char32_t kLeftHalfBlock = U'\u258C';
constexpr char32_t kRightHalfBlock = U'\u2590';
constexpr char32_t kFirstSextant = U'\U0001FB00';
constexpr int kLeftColumn = 0b010101;
constexpr int kRightColumn = 0b101010;
constexpr int kAllParts = 0b111111;

struct Sum {
  int64_t red = 0, green = 0, blue = 0, weight = 0;
  void Add(uint32_t rgb, int64_t w) {
    red += ((rgb >> 16) & 0xFF) * w;
    green += ((rgb >> 8) & 0xFF) * w;
    blue += (rgb & 0xFF) * w;
    weight += w;
  }
  uint32_t Average() const {
    if (weight == 0) return 0;
    auto channel = [this](int64_t total) {
      return static_cast<uint32_t>((total + weight / 2) / weight);
    };
    return channel(red) << 16 | channel(green) << 8 | channel(blue);
  }
};

int Overlap(int a0, int a1, int b0, int b1) {
  return std::max(0, std::min(a1, b1) - std::max(a0, b0));
}

// The average colour of part (column, row) of a grid of columns by rows laid over the pixels. In
// units of 1/columns of a pixel across and 1/rows down, every pixel's edges and every part's fall
// on whole units.
uint32_t PartAverage(const Frame& picture, int x_px, int y_px, int width_px, int height_px,
                     int columns, int rows, int column, int row) {
  Sum sum;
  for (int y = 0; y < height_px; ++y) {
    const int down = Overlap(y * rows, (y + 1) * rows, row * height_px, (row + 1) * height_px);
    const int py = std::clamp(y_px + y, 0, picture.height_px - 1);
    if (down == 0) continue;
    for (int x = 0; x < width_px; ++x) {
      const int across =
          Overlap(x * columns, (x + 1) * columns, column * width_px, (column + 1) * width_px);
      if (across == 0) continue;
      const int px = std::clamp(x_px + x, 0, picture.width_px - 1);
      sum.Add(picture.pixels[static_cast<std::size_t>(py * picture.width_px + px)],
              int64_t{across} * down);
    }
  }
  return sum.Average();
}

int64_t Distance(uint32_t a, uint32_t b) {
  int64_t total = 0;
  for (int shift : {16, 8, 0}) {
    const int64_t d = int64_t{(a >> shift) & 0xFF} - int64_t{(b >> shift) & 0xFF};
    total += d * d;
  }
  return total;
}

TerminalCell Space(uint32_t colour) {
  return {U' ', colour, colour};
}

TerminalCell HalfBlock(uint32_t upper, uint32_t lower) {
  if (upper == lower) return Space(upper);
  return {kUpperHalfBlock, upper, lower};
}

// The pattern and its two colours nearest to the six parts. A pattern and its complement are the
// same picture with the colours swapped, so only those that leave the bottom right part to the
// background are tried; the lowest wins a tie, which makes a cell of one colour a space.
TerminalCell Sextant(const std::array<uint32_t, 6>& parts) {
  int best_pattern = 0;
  int64_t best_error = -1;
  uint32_t best_fg = 0, best_bg = 0;
  for (int pattern = 0; pattern < 32; ++pattern) {
    Sum fg, bg;
    for (int part = 0; part < 6; ++part) ((pattern >> part) & 1 ? fg : bg).Add(parts[part], 1);
    const uint32_t fg_rgb = fg.Average(), bg_rgb = bg.Average();
    int64_t error = 0;
    for (int part = 0; part < 6; ++part) {
      error += Distance(parts[part], (pattern >> part) & 1 ? fg_rgb : bg_rgb);
    }
    if (best_error < 0 || error < best_error) {
      best_error = error;
      best_pattern = pattern;
      best_fg = fg_rgb;
      best_bg = bg_rgb;
    }
  }
  if (best_pattern == 0) return Space(best_bg);
  return {SextantOf(best_pattern), best_fg, best_bg};
}

}  // namespace

char32_t SextantOf(int pattern) {
  pattern &= kAllParts;
  if (pattern == 0) return U' ';
  if (pattern == kAllParts) return kFullBlock;
  if (pattern == kLeftColumn) return kLeftHalfBlock;
  if (pattern == kRightColumn) return kRightHalfBlock;
  // Unicode counts the sextants in the patterns' order, leaving out the two halves.
  const int skipped = (pattern > kLeftColumn ? 1 : 0) + (pattern > kRightColumn ? 1 : 0);
  return kFirstSextant + static_cast<char32_t>(pattern - 1 - skipped);
}

TerminalCell MosaicCell(const Frame& picture, int x_px, int y_px, int width_px, int height_px,
                        BlockKind kind) {
  if (kind == BlockKind::kHalfBlocks) {
    return HalfBlock(PartAverage(picture, x_px, y_px, width_px, height_px, 1, 2, 0, 0),
                     PartAverage(picture, x_px, y_px, width_px, height_px, 1, 2, 0, 1));
  }
  std::array<uint32_t, 6> parts{};
  for (int part = 0; part < 6; ++part) {
    parts[part] = PartAverage(picture, x_px, y_px, width_px, height_px, 2, 3, part % 2, part / 2);
  }
  return Sextant(parts);
}

}  // namespace pc
