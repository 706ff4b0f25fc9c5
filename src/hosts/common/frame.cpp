// Turns video memory into the picture the monitor would show: the text page drawn with the 8x16
// font and its blinking and cursor, the CGA four-colour mode, and the EGA and VGA modes the
// picture display can select. Also the text page as UTF-8 for dumps.
#include "hosts/common/frame.h"

#include <algorithm>
#include <array>

#include "pc/cga.h"
#include "pc/cp437.h"
#include "pc/fonts.h"
#include "pc/machine.h"

namespace pc {
namespace {

constexpr int kGlyphWidthPx = 8;
constexpr int kGlyphHeightPx = 16;
// The CGA's character cell has 8 scan lines; the BIOS cursor type counts in them.
constexpr int kCgaCellLines = 8;

uint32_t Rgb6(int red6, int green6, int blue6) {
  auto to8 = [](int v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  return (to8(red6) << 16) | (to8(green6) << 8) | to8(blue6);
}

// The VGA's power-on palette: the 16 CGA colours, a grey ramp, then nine rings of 24 hues
// (three brightnesses by three saturations), and eight blacks.
std::array<uint32_t, 256> MakeVgaPalette() {
  std::array<uint32_t, 256> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = kCgaColors[i];
  constexpr std::array<int, 16> kGreys = {0,  5,  8,  11, 14, 17, 20, 24,
                                          28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) palette[16 + i] = Rgb6(kGreys[i], kGreys[i], kGreys[i]);
  constexpr int kRingLevels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  for (int ring = 0; ring < 9; ++ring) {
    const int* level = kRingLevels[ring];
    for (int hue = 0; hue < 24; ++hue) {
      // Around the ring: blue, magenta, red, yellow, green, cyan; one channel moves per step.
      int step = hue % 4;
      int up = level[step];
      int down = level[4 - step];
      int lo = level[0];
      int hi = level[4];
      int r = lo, g = lo, b = lo;
      switch (hue / 4) {
        case 0:
          r = up, b = hi;
          break;
        case 1:
          r = hi, b = down;
          break;
        case 2:
          r = hi, g = up;
          break;
        case 3:
          r = down, g = hi;
          break;
        case 4:
          g = hi, b = up;
          break;
        default:
          g = down, b = hi;
          break;
      }
      palette[32 + ring * 24 + hue] = Rgb6(r, g, b);
    }
  }
  return palette;
}

// An EGA palette register value, rgbRGB: the capitals weigh two thirds, the small letters one.
uint32_t EgaColor(uint8_t value) {
  auto channel = [value](int strong_bit, int weak_bit) {
    return static_cast<uint32_t>(((value >> strong_bit) & 1) * 0xAA +
                                 ((value >> weak_bit) & 1) * 0x55);
  };
  return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

// Scan lines of the 16-line cell that the cursor covers, or an empty mask when hidden.
uint16_t CursorLineMask(uint16_t cursor_type) {
  if (cursor_type & kCursorHiddenBit) return 0;
  int start = (cursor_type >> 8) & 0x1F;
  int end = cursor_type & 0x1F;
  uint16_t mask = 0;
  auto cover = [&mask](int from, int to) {
    for (int line = from; line <= to && line < kCgaCellLines; ++line) {
      mask |= static_cast<uint16_t>(3u << (line * 2));
    }
  };
  if (start <= end) {
    cover(start, end);
  } else {
    // The CGA wraps a cursor whose start lies below its end: two pieces, top and bottom.
    cover(0, end);
    cover(start, kCgaCellLines - 1);
  }
  return mask;
}

// Everything that decides a cell's pixels, to tell whether it must be drawn again.
uint64_t CellLook(uint8_t code, uint8_t attribute, bool shown, uint16_t cursor_mask) {
  return code | (uint64_t{attribute} << 8) | (uint64_t{shown} << 16) |
         (uint64_t{cursor_mask} << 32);
}

void DrawCell(uint8_t code, uint8_t attribute, bool shown, uint16_t cursor_mask, int row,
              int column, Frame& frame) {
  uint32_t background = kCgaColors[(attribute >> 4) & 0x07];
  uint32_t foreground = kCgaColors[attribute & 0x0F];
  const auto& glyph = kFont8x16[code];
  for (int line = 0; line < kGlyphHeightPx; ++line) {
    uint8_t bits = shown ? glyph[line] : 0;
    if (cursor_mask & (1u << line)) bits = 0xFF;
    uint32_t* out =
        &frame.pixels[static_cast<std::size_t>(row * kGlyphHeightPx + line) * frame.width_px +
                      column * kGlyphWidthPx];
    for (int x = 0; x < kGlyphWidthPx; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
  }
}

constexpr int kTextWidthPx = kTextColumns * kGlyphWidthPx;
constexpr int kTextHeightPx = kTextRows * kGlyphHeightPx;

// How a text cell shows now: its character, whether a blink hides it, and the cursor's lines on it.
struct ShownCell {
  uint8_t code;
  uint8_t attribute;
  bool shown;
  uint16_t cursor_mask;
};

ShownCell CellAt(const Machine& machine, bool blink_lit, uint16_t cursor_mask, int row,
                 int column) {
  std::size_t cell = static_cast<std::size_t>(row) * kTextColumns + column;
  uint8_t attribute = machine.b800[cell * 2 + 1];
  bool at_cursor = row == machine.cursor_row && column == machine.cursor_column;
  return {machine.b800[cell * 2], attribute, !(attribute & 0x80) || blink_lit,
          static_cast<uint16_t>(at_cursor ? cursor_mask : 0)};
}

// Calls draw(row, column, cell) for every cell whose look differs from the cache, which then holds
// the new looks; returns the changed areas, one for each text row that has any.
template <typename Draw>
std::vector<PixelRect> ChangedCells(const Machine& machine, bool blink_lit, bool cursor_lit,
                                    FrameCache& cache, Draw draw) {
  constexpr std::size_t kCells = kTextColumns * kTextRows;
  // A look no cell can have, so that every cell is drawn.
  if (cache.cell_looks.size() != kCells) cache.cell_looks.assign(kCells, ~uint64_t{0});
  uint16_t cursor_mask = cursor_lit ? CursorLineMask(machine.cursor_type) : 0;
  std::vector<PixelRect> changed;
  for (int row = 0; row < kTextRows; ++row) {
    int left = kTextColumns, right = -1;
    for (int column = 0; column < kTextColumns; ++column) {
      const ShownCell cell = CellAt(machine, blink_lit, cursor_mask, row, column);
      uint64_t look = CellLook(cell.code, cell.attribute, cell.shown, cell.cursor_mask);
      uint64_t& cached = cache.cell_looks[static_cast<std::size_t>(row) * kTextColumns + column];
      if (cached == look) continue;
      cached = look;
      draw(row, column, cell);
      left = std::min(left, column), right = std::max(right, column);
    }
    if (right >= 0) {
      changed.push_back({left * kGlyphWidthPx, row * kGlyphHeightPx,
                         (right - left + 1) * kGlyphWidthPx, kGlyphHeightPx});
    }
  }
  return changed;
}

std::vector<PixelRect> UpdateText(const Machine& machine, bool blink_lit, bool cursor_lit,
                                  Frame& frame, FrameCache& cache) {
  if (frame.width_px != kTextWidthPx || frame.height_px != kTextHeightPx) {
    frame = Frame{kTextWidthPx, kTextHeightPx,
                  std::vector<uint32_t>(static_cast<std::size_t>(kTextWidthPx) * kTextHeightPx)};
    cache.cell_looks.clear();
  }
  return ChangedCells(
      machine, blink_lit, cursor_lit, cache, [&frame](int row, int column, const ShownCell& cell) {
        DrawCell(cell.code, cell.attribute, cell.shown, cell.cursor_mask, row, column, frame);
      });
}

Frame RenderCga(const Machine& machine) {
  Frame frame{320, 200, {}};
  frame.pixels.resize(320 * 200);
  uint8_t first = machine.cga_palette == 1 ? 3 : 2;  // palette 1: cyan, magenta, light grey
  const std::array<uint32_t, 4> colors = {kCgaColors[machine.background & 0x0F], kCgaColors[first],
                                          kCgaColors[first + 2], kCgaColors[first + 4]};
  for (int y = 0; y < 200; ++y) {
    const uint8_t* line = &machine.b800[CgaLineOffset(y)];
    uint32_t* out = &frame.pixels[static_cast<std::size_t>(y) * 320];
    for (int x = 0; x < 320; ++x) out[x] = colors[CgaPixelOf(line[x / 4], x)];
  }
  return frame;
}

Frame RenderVga(const Machine& machine) {
  static const std::array<uint32_t, 256> kVgaPalette = MakeVgaPalette();
  Frame frame{320, 200, {}};
  frame.pixels.resize(320 * 200);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    frame.pixels[i] = kVgaPalette[machine.vga_linear[i]];
  }
  return frame;
}

Frame RenderEga(const Machine& machine) {
  Frame frame{640, 350, {}};
  frame.pixels.resize(640 * 350);
  std::array<uint32_t, 16> colors{};
  for (int i = 0; i < 16; ++i) colors[i] = EgaColor(machine.ega_palette[i]);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    std::size_t byte = i / 8;
    int bit = 7 - static_cast<int>(i % 8);
    int index = 0;
    for (int plane = 0; plane < 4; ++plane)
      index |= ((machine.ega_planes[plane][byte] >> bit) & 1) << plane;
    frame.pixels[i] = colors[index];
  }
  return frame;
}

}  // namespace

uint32_t CgaColor(uint8_t index) {
  return kCgaColors[index & 0x0F];
}

bool TextBlinks(const Machine& machine) {
  if (machine.mode != VideoMode::kText80) return false;
  for (std::size_t i = 1; i < kTextPageBytes; i += 2) {
    if (machine.b800[i] & 0x80) return true;
  }
  return false;
}

bool CursorShown(const Machine& machine) {
  return machine.mode == VideoMode::kText80 && !(machine.cursor_type & kCursorHiddenBit) &&
         machine.cursor_column < kTextColumns && machine.cursor_row < kTextRows;
}

Frame RenderFrame(const Machine& machine, bool blink_lit, bool cursor_lit) {
  switch (machine.mode) {
    case VideoMode::kCga320:
      return RenderCga(machine);
    case VideoMode::kVga320:
      return RenderVga(machine);
    case VideoMode::kEga640:
      return RenderEga(machine);
    case VideoMode::kText80:
      break;
  }
  Frame frame;
  FrameCache cache;
  UpdateText(machine, blink_lit, cursor_lit, frame, cache);
  return frame;
}

std::vector<PixelRect> TextChanges(const Machine& machine, bool blink_lit, bool cursor_lit,
                                   FrameCache& cache) {
  return ChangedCells(machine, blink_lit, cursor_lit, cache, [](int, int, const ShownCell&) {});
}

void RenderTextLine(const Machine& machine, bool blink_lit, bool cursor_lit, int y_px,
                    uint32_t* pixels) {
  const int row = y_px / kGlyphHeightPx;
  const int line = y_px % kGlyphHeightPx;
  uint16_t cursor_mask = cursor_lit ? CursorLineMask(machine.cursor_type) : 0;
  for (int column = 0; column < kTextColumns; ++column) {
    const ShownCell cell = CellAt(machine, blink_lit, cursor_mask, row, column);
    uint32_t background = kCgaColors[(cell.attribute >> 4) & 0x07];
    uint32_t foreground = kCgaColors[cell.attribute & 0x0F];
    uint8_t bits = cell.shown ? kFont8x16[cell.code][line] : 0;
    if (cell.cursor_mask & (1u << line)) bits = 0xFF;
    uint32_t* out = pixels + column * kGlyphWidthPx;
    for (int x = 0; x < kGlyphWidthPx; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
  }
}

std::vector<PixelRect> UpdateFrame(const Machine& machine, bool blink_lit, bool cursor_lit,
                                   Frame& frame, FrameCache& cache) {
  if (machine.mode == VideoMode::kText80) {
    return UpdateText(machine, blink_lit, cursor_lit, frame, cache);
  }
  cache.cell_looks.clear();
  Frame fresh = RenderFrame(machine, blink_lit, cursor_lit);
  if (fresh.width_px != frame.width_px || fresh.height_px != frame.height_px) {
    frame = std::move(fresh);
    return {PixelRect{0, 0, frame.width_px, frame.height_px}};
  }
  // Runs of changed pixel lines, the width of the screen: a sprite's move sends a strip.
  std::vector<PixelRect> changed;
  const std::size_t line_px = static_cast<std::size_t>(frame.width_px);
  for (int y = 0; y < frame.height_px; ++y) {
    const uint32_t* old_line = &frame.pixels[y * line_px];
    const uint32_t* new_line = &fresh.pixels[y * line_px];
    if (std::equal(old_line, old_line + line_px, new_line)) continue;
    if (!changed.empty() && changed.back().y_px + changed.back().height_px == y) {
      ++changed.back().height_px;
    } else {
      changed.push_back({0, y, frame.width_px, 1});
    }
  }
  frame = std::move(fresh);
  return changed;
}

std::string TextDump(const Machine& machine) {
  if (machine.mode != VideoMode::kText80) return "graphics mode\n";
  std::string out;
  out.reserve(kTextRows * (kTextColumns * 3 + 1));
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      AppendUtf8(Cp437ToUnicode(machine.b800[(row * kTextColumns + column) * 2]), out);
    }
    out += '\n';
  }
  return out;
}

}  // namespace pc
