// The graphics library the game draws with, working straight on the CGA memory of the emulated PC
// (320x200, four pixels a byte, even lines in the bank at 0 and odd lines in the bank at 2000 hex).
// Everything clips to the screen pixel by pixel, so no call ever writes outside the 16 KB.
#include "pc/graph.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "pc/fonts.h"
#include "pc/machine.h"

// Our driver is compiled in; this block only identifies it to RegisterBGIdriver.
const uint8_t CgaDriver[] = "Zirkopan CGA 320x200x4";

namespace {

constexpr int kWidthPx = pc::kCgaWidthPx;
constexpr int kHeightPx = pc::kCgaHeightPx;
constexpr int kMaxColor = 3;
constexpr int kGlyphPx = 8;
constexpr int kImageHeaderBytes = 4;
constexpr int kInvalidDriver = -4;

constexpr int XorPut = 1;
constexpr int OrPut = 2;
constexpr int AndPut = 3;
constexpr int NotPut = 4;
constexpr int RightText = 2;
constexpr int BottomText = 0;

using PatternRows = std::array<uint8_t, 8>;  // bit 7 of a row is the pixel at x % 8 == 0
constexpr PatternRows kSolidRows = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr PatternRows kCloseDotRows = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};

struct GraphState {
  int color = kMaxColor;
  int fill_pattern = SolidFill;
  int fill_color = kMaxColor;
  uint16_t line_pattern = 0xFFFF;  // bit 15 is the first pixel of every line
  int text_size = 1;
  int text_horizontal = LeftText;
  int text_vertical = TopText;
  int position_x = 0;
  int position_y = 0;
};

GraphState graph;

uint8_t* LineBytes(int y) {
  return pc::TheMachine().b800.data() + pc::CgaLineOffset(y);
}

bool OnScreen(int x, int y) {
  return static_cast<unsigned>(x) < kWidthPx && static_cast<unsigned>(y) < kHeightPx;
}

int PixelShift(int x) {
  return pc::CgaPixelShift(x);
}

void Plot(int x, int y, int color) {
  if (!OnScreen(x, y)) return;
  uint8_t& byte = LineBytes(y)[x >> 2];
  const int shift = PixelShift(x);
  byte = static_cast<uint8_t>((byte & ~(3 << shift)) | (color << shift));
}

int Peek(int x, int y) {
  return OnScreen(x, y) ? (LineBytes(y)[x >> 2] >> PixelShift(x)) & 3 : 0;
}

// Bresenham from the first point to the second, both included; the line pattern restarts here.
void DrawLine(int x1, int y1, int x2, int y2) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int bit = 15;
  for (;;) {
    if ((graph.line_pattern >> bit) & 1) Plot(x1, y1, graph.color);
    bit = (bit + 15) & 15;
    if (x1 == x2 && y1 == y2) return;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

// Four pixels of one pattern nibble in the given colour, as one screen byte.
uint8_t ExpandNibble(int nibble, int color) {
  uint8_t byte = 0;
  for (int i = 0; i < 4; ++i) {
    if ((nibble >> (3 - i)) & 1) byte |= static_cast<uint8_t>(color << (6 - 2 * i));
  }
  return byte;
}

void MergeByte(uint8_t& target, uint8_t value, uint8_t mask) {
  target = static_cast<uint8_t>((target & ~mask) | (value & mask));
}

// One clipped row x1..x2 of a fill; even screen bytes take the pattern's left half, odd the right.
void FillSpan(int y, int x1, int x2, const std::array<uint8_t, 2>& halves) {
  uint8_t* line = LineBytes(y);
  const int first = x1 >> 2;
  const int last = x2 >> 2;
  const uint8_t left_mask = static_cast<uint8_t>(0xFF >> (2 * (x1 & 3)));
  const uint8_t right_mask = static_cast<uint8_t>(0xFF << (2 * (3 - (x2 & 3))));
  if (first == last) {
    MergeByte(line[first], halves[first & 1], left_mask & right_mask);
    return;
  }
  MergeByte(line[first], halves[first & 1], left_mask);
  for (int b = first + 1; b < last; ++b) line[b] = halves[b & 1];
  MergeByte(line[last], halves[last & 1], right_mask);
}

const PatternRows& FillRows() {
  return graph.fill_pattern == CloseDotFill ? kCloseDotRows : kSolidRows;
}

int FillColor() {
  return graph.fill_pattern == EmptyFill ? 0 : graph.fill_color;
}

void DrawGlyph(int x, int y, uint8_t code, int size, int color) {
  const auto& rows = pc::kFont8x8[code];
  for (int row = 0; row < kGlyphPx; ++row) {
    for (int column = 0; column < kGlyphPx; ++column) {
      if (!((rows[row] << column) & 0x80)) continue;
      for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) Plot(x + column * size + dx, y + row * size + dy, color);
      }
    }
  }
}

// How far the text's box starts left of or above the given point.
int JustifyOffset(int justify, int center_value, int end_value, int extent_px) {
  if (justify == center_value) return extent_px / 2;
  if (justify == end_value) return extent_px;
  return 0;
}

int RowBytes(int width_px) {
  return (width_px + 3) / 4;
}

uint16_t ReadWord(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void WriteWord(uint8_t* bytes, int value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

// The pixels of a row's last, partly filled byte; only for widths that are no multiple of four.
uint8_t TailMask(int width_px) {
  return static_cast<uint8_t>(0xFF << (2 * (4 - (width_px & 3))));
}

// Byte copies when the row starts on a screen byte and lies wholly on the screen.
bool AlignedRow(int x, int y, int width_px) {
  return (x & 3) == 0 && x >= 0 && x + width_px <= kWidthPx && y >= 0 && y < kHeightPx;
}

void GetImageRow(int x, int y, int width_px, uint8_t* row) {
  std::memset(row, 0, RowBytes(width_px));
  if (AlignedRow(x, y, width_px)) {
    std::memcpy(row, LineBytes(y) + (x >> 2), width_px / 4);
    if (width_px & 3)
      row[width_px / 4] = LineBytes(y)[(x >> 2) + width_px / 4] & TailMask(width_px);
    return;
  }
  for (int i = 0; i < width_px; ++i) {
    row[i >> 2] |= static_cast<uint8_t>(Peek(x + i, y) << PixelShift(i));
  }
}

int CombinePixel(int screen, int image, int op) {
  switch (op) {
    case XorPut:
      return screen ^ image;
    case OrPut:
      return screen | image;
    case AndPut:
      return screen & image;
    case NotPut:
      return ~image & 3;
    default:
      return image;
  }
}

void PutImageRow(int x, int y, int width_px, const uint8_t* row, int op) {
  if (op == NormalPut && AlignedRow(x, y, width_px)) {
    uint8_t* line = LineBytes(y) + (x >> 2);
    std::memcpy(line, row, width_px / 4);
    if (width_px & 3) MergeByte(line[width_px / 4], row[width_px / 4], TailMask(width_px));
    return;
  }
  if (y < 0 || y >= kHeightPx) return;
  for (int i = 0; i < width_px; ++i) {
    const int image = (row[i >> 2] >> PixelShift(i)) & 3;
    Plot(x + i, y, CombinePixel(Peek(x + i, y), image, op));
  }
}

}  // namespace

int RegisterBGIdriver(const void* driver) {
  return driver == CgaDriver ? CGA : kInvalidDriver;
}

// The driver is compiled in, so no file is looked for; the game always asks for CGA in CGAC2.
void InitGraph(int& driver, int& mode, std::string_view path) {
  (void)driver;
  (void)mode;
  (void)path;
  pc::SetVideoMode(pc::VideoMode::kCga320);
  pc::Machine& machine = pc::TheMachine();
  machine.cga_palette = 0;
  machine.background = 0;
  graph = GraphState{};
}

void CloseGraph() {
  pc::SetVideoMode(pc::VideoMode::kText80);
}

void ClearDevice() {
  pc::TheMachine().b800.fill(0);
  graph.position_x = 0;
  graph.position_y = 0;
}

void SetBkColor(int color) {
  pc::TheMachine().background = static_cast<uint8_t>(color & 15);
}
int GetBkColor() {
  return pc::TheMachine().background;
}
void SetColor(int color) {
  graph.color = color & kMaxColor;
}
int GetColor() {
  return graph.color;
}

void SetFillStyle(int pattern, int color) {
  if (pattern != EmptyFill && pattern != SolidFill && pattern != CloseDotFill) return;
  graph.fill_pattern = pattern;
  graph.fill_color = color & kMaxColor;
}

// Only the solid and the user-defined styles exist here; the width is always one pixel.
void SetLineStyle(int style, uint16_t pattern, int thickness) {
  (void)thickness;
  graph.line_pattern = style == UserBitLn ? pattern : 0xFFFF;
}

void SetTextStyle(int font, int direction, int size) {
  (void)font;
  (void)direction;
  graph.text_size = std::clamp(size, 1, 10);
}

void SetTextJustify(int horizontal, int vertical) {
  graph.text_horizontal = horizontal;
  graph.text_vertical = vertical;
}

void PutPixel(int x, int y, int color) {
  Plot(x, y, color & kMaxColor);
}
int GetPixel(int x, int y) {
  return Peek(x, y);
}

void OutTextXY(int x, int y, std::string_view text) {
  const int size = graph.text_size;
  const int cell_px = kGlyphPx * size;
  const int width_px = cell_px * static_cast<int>(text.size());
  x -= JustifyOffset(graph.text_horizontal, CenterText, RightText, width_px);
  y -= JustifyOffset(graph.text_vertical, CenterText, BottomText, cell_px);
  const int left = x;
  for (char c : text) {
    DrawGlyph(x, y, static_cast<uint8_t>(c), size, graph.color);
    x += cell_px;
  }
  pc::Machine& machine = pc::TheMachine();
  machine.drawn_words.NoteText(machine.b800, left, y, size, static_cast<uint8_t>(graph.color),
                               text);
}

void Bar(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kWidthPx - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kHeightPx - 1);
  if (left > right || top > bottom) return;
  const PatternRows& rows = FillRows();
  const int color = FillColor();
  for (int y = top; y <= bottom; ++y) {
    const std::array<uint8_t, 2> halves = {ExpandNibble(rows[y & 7] >> 4, color),
                                           ExpandNibble(rows[y & 7] & 15, color)};
    FillSpan(y, left, right, halves);
  }
}

// The front face, then the receding side and top, each edge going up and to the right by depth.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  Bar(x1, y1, x2, y2);
  Rectangle(x1, y1, x2, y2);
  if (depth <= 0) return;
  DrawLine(x2, y2, x2 + depth, y2 - depth);
  DrawLine(x2 + depth, y2 - depth, x2 + depth, y1 - depth);
  if (!top) return;
  DrawLine(x1, y1, x1 + depth, y1 - depth);
  DrawLine(x1 + depth, y1 - depth, x2 + depth, y1 - depth);
  DrawLine(x2, y1, x2 + depth, y1 - depth);
}

void Rectangle(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y1);
  DrawLine(x2, y1, x2, y2);
  DrawLine(x2, y2, x1, y2);
  DrawLine(x1, y2, x1, y1);
}

void Line(int x1, int y1, int x2, int y2) {
  DrawLine(x1, y1, x2, y2);
}

void MoveTo(int x, int y) {
  graph.position_x = x;
  graph.position_y = y;
}

void LineTo(int x, int y) {
  DrawLine(graph.position_x, graph.position_y, x, y);
  MoveTo(x, y);
}

// An image is two little-endian words, width - 1 and height - 1, then its pixel rows, each packed
// four pixels a byte like the screen (leftmost in bits 7-6) and padded to whole bytes.
uint16_t ImageSize(int x1, int y1, int x2, int y2) {
  const long bytes = kImageHeaderBytes +
                     static_cast<long>(std::abs(y2 - y1) + 1) * RowBytes(std::abs(x2 - x1) + 1);
  return bytes > 0xFFFF ? 0 : static_cast<uint16_t>(bytes);
}

void GetImage(int x1, int y1, int x2, int y2, uint8_t* bitmap) {
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  const int width_px = std::abs(x2 - x1) + 1;
  const int height_px = std::abs(y2 - y1) + 1;
  WriteWord(bitmap, width_px - 1);
  WriteWord(bitmap + 2, height_px - 1);
  uint8_t* row = bitmap + kImageHeaderBytes;
  for (int i = 0; i < height_px; ++i, row += RowBytes(width_px)) {
    GetImageRow(left, top + i, width_px, row);
  }
}

void PutImage(int x, int y, const uint8_t* bitmap, int op) {
  const int width_px = ReadWord(bitmap) + 1;
  const int height_px = ReadWord(bitmap + 2) + 1;
  const uint8_t* row = bitmap + kImageHeaderBytes;
  for (int i = 0; i < height_px; ++i, row += RowBytes(width_px)) {
    PutImageRow(x, y + i, width_px, row, op);
  }
}

namespace pc {
void ResetGraphics() {
  graph = GraphState{};
}
}  // namespace pc
