// The frame renderer on pixels: text cells with the 8x16 font, blinking and the cursor, the CGA,
// VGA and EGA modes, the text dump, the incremental redraw, and PNG files read back.
#include <algorithm>
#include <optional>
#include <random>
#include <tuple>

#include "hosts/common/frame.h"
#include "hosts/common/png_file.h"
#include "pc/fonts.h"
#include "pc/machine.h"
#include "support/png_read.h"
#include "support/test_support.h"

namespace {

// Pixels are 0xRRGGBB. These two are the colours of attribute 0x1E: background 1 in the high half,
// foreground 14 in the low half.
constexpr uint32_t kBlue = 0x0000AA;
constexpr uint32_t kYellow = 0xFFFF55;

// A cell is two bytes, the character code and then its attribute, row after row: row 2, column 3
// starts at (2 * 80 + 3) * 2 = 326. Nothing is checked, so rows must stay within 0 to 24 and
// columns within 0 to 79.
void PutCell(int row, int column, uint8_t code, uint8_t attribute) {
  std::size_t offset = (static_cast<std::size_t>(row) * pc::kTextColumns + column) * 2;
  pc::TheMachine().b800[offset] = code;
  pc::TheMachine().b800[offset + 1] = attribute;
}

// Pixels are stored line by line without gaps. The caller must keep x and y inside the frame,
// since an x past the right edge would read the next line instead.
uint32_t PixelAt(const pc::Frame& frame, int x, int y) {
  return frame.pixels[static_cast<std::size_t>(y) * frame.width_px + x];
}

// Which of a cell's 16 pixel lines are all foreground, as a bit mask (line 0 = bit 0).
uint32_t SolidLines(const pc::Frame& frame, int row, int column, uint32_t foreground) {
  uint32_t lines = 0;
  for (int line = 0; line < 16; ++line) {
    bool solid = true;
    for (int x = 0; x < 8; ++x) {
      // One pixel of another colour is enough to drop the line from the mask, so a mask of 0 does
      // not mean that the colour is absent.
      solid = solid && PixelAt(frame, column * 8 + x, row * 16 + line) == foreground;
    }
    if (solid) lines |= 1u << line;
  }
  return lines;
}

using FrameTest = test::MachineTest;

TEST_F(FrameTest, TextCellShowsItsGlyphInItsColours) {
  PutCell(2, 3, 'A', 0x1E);  // yellow on blue
  // The cursor is passed as dark so that it cannot paint over a glyph.
  pc::Frame frame = pc::RenderFrame(pc::TheMachine(), true, false);
  ASSERT_EQ(frame.width_px, 640);
  ASSERT_EQ(frame.height_px, 400);
  const auto& glyph = pc::kFont8x16['A'];
  int ink = 0;
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      // A glyph is 16 bytes, one for each pixel line, with the leftmost pixel in the top bit.
      bool set = glyph[line] & (0x80 >> x);
      ink += set;
      EXPECT_EQ(PixelAt(frame, 3 * 8 + x, 2 * 16 + line), set ? kYellow : kBlue)
          << "line " << line << " x " << x;
    }
  }
  // Without this an empty glyph would pass, as a plain blue cell would match it everywhere.
  EXPECT_GT(ink, 10);
  EXPECT_EQ(PixelAt(frame, 0, 0), 0x000000u);  // a blank cell after the mode switch
}

// In 0x9E bit 7 means blinking, bits 4 to 6 give blue and the low half yellow. In 0xF0 the same
// three bits give 7, light grey; were bit 7 taken as part of the background, the colour would be
// 15, white.
TEST_F(FrameTest, BlinkHidesTheForegroundAndBit7IsNotBackground) {
  PutCell(0, 0, 0xDB, 0x9E);  // full block, blinking yellow on blue
  PutCell(0, 1, ' ', 0xF0);   // background bits 4-6 only: light grey, blinking
  pc::Frame lit = pc::RenderFrame(pc::TheMachine(), true, false);
  pc::Frame dark = pc::RenderFrame(pc::TheMachine(), false, false);
  EXPECT_EQ(SolidLines(lit, 0, 0, kYellow), 0xFFFFu);
  EXPECT_EQ(SolidLines(dark, 0, 0, kBlue), 0xFFFFu);
  EXPECT_EQ(PixelAt(lit, 8, 0), 0xAAAAAAu);
  EXPECT_EQ(PixelAt(dark, 8, 0), 0xAAAAAAu);
}

TEST_F(FrameTest, CursorCoversItsScanLinesDoubled) {
  struct Case {
    uint16_t cursor_type;
    bool lit;
    uint32_t lines;
  } cases[] = {
      {0x0607, true, 0xF000},  // the CGA underline: lines 6-7 of 8
      {0x0007, true, 0xFFFF},  // a full block
      {0x0000, true, 0x0003},  // line 0 only
      {0x0601, true, 0xF00F},  // start below end: two pieces
      {0x2607, true, 0},       // bit 13 hides it
      {0x0607, false, 0},      // the blink's dark phase
  };
  auto& machine = pc::TheMachine();
  machine.cursor_column = 5;
  machine.cursor_row = 7;
  // A space has no ink of its own, so solid yellow lines in this cell can only be the cursor,
  // drawn in the cell's foreground colour.
  PutCell(7, 5, ' ', 0x1E);
  for (const Case& c : cases) {
    machine.cursor_type = c.cursor_type;
    pc::Frame frame = pc::RenderFrame(machine, true, c.lit);
    EXPECT_EQ(SolidLines(frame, 7, 5, kYellow), c.lines) << std::hex << c.cursor_type;
    // The cell to the right must stay free of the cursor.
    EXPECT_EQ(SolidLines(frame, 7, 6, kYellow), 0u);
  }
}

TEST_F(FrameTest, CgaPixelsFromBothBanksInTheGreenRedBrownPalette) {
  auto& machine = pc::TheMachine();
  pc::SetVideoMode(pc::VideoMode::kCga320);
  machine.background = 1;
  machine.b800[0] = 0b00011011;                 // line 0: pixels 0-3 = 0, 1, 2, 3
  machine.b800[pc::kOddBank + 80 + 79] = 0b11;  // line 3, pixel 319 = 3
  pc::Frame frame = pc::RenderFrame(machine, true, true);
  ASSERT_EQ(frame.width_px, 320);
  ASSERT_EQ(frame.height_px, 200);
  EXPECT_EQ(PixelAt(frame, 0, 0), kBlue);
  EXPECT_EQ(PixelAt(frame, 1, 0), 0x00AA00u);
  EXPECT_EQ(PixelAt(frame, 2, 0), 0xAA0000u);
  EXPECT_EQ(PixelAt(frame, 3, 0), 0xAA5500u);
  EXPECT_EQ(PixelAt(frame, 319, 3), 0xAA5500u);
  // The left neighbour and the line above still show the background, which pins the pixel to its
  // exact column and bank.
  EXPECT_EQ(PixelAt(frame, 318, 3), kBlue);
  EXPECT_EQ(PixelAt(frame, 319, 2), kBlue);
  // The background may also be a bright colour: 8 is dark grey, not black.
  machine.background = 8;
  EXPECT_EQ(PixelAt(pc::RenderFrame(machine, true, true), 0, 0), 0x555555u);
}

TEST_F(FrameTest, VgaAndEgaModesThroughTheirPalettes) {
  auto& machine = pc::TheMachine();
  pc::SetVideoMode(pc::VideoMode::kVga320);
  const std::pair<uint8_t, uint32_t> vga[] = {{0, 0x000000},  {6, 0xAA5500},  {15, 0xFFFFFF},
                                              {16, 0x000000}, {31, 0xFFFFFF}, {32, 0x0000FF},
                                              {40, 0xFF0000}, {48, 0x00FF00}};
  for (std::size_t i = 0; i < std::size(vga); ++i) machine.vga_linear[320 + i] = vga[i].first;
  pc::Frame frame = pc::RenderFrame(machine, true, true);
  ASSERT_EQ(frame.width_px, 320);
  for (std::size_t i = 0; i < std::size(vga); ++i) {
    EXPECT_EQ(PixelAt(frame, static_cast<int>(i), 1), vga[i].second) << int{vga[i].first};
  }

  pc::SetVideoMode(pc::VideoMode::kEga640);
  // Pixel 1 of line 2: planes 1 and 2 give index 6 (register value 20, brown); pixel 8: all four
  // planes, index 15 (white); pixel 9: plane 3 only, index 8 (dark grey).
  machine.ega_planes[1][160] = 0x40;
  machine.ega_planes[2][160] = 0x40;
  for (auto& plane : machine.ega_planes) plane[161] |= 0x80;
  machine.ega_planes[3][161] |= 0x40;
  frame = pc::RenderFrame(machine, true, true);
  ASSERT_EQ(frame.width_px, 640);
  ASSERT_EQ(frame.height_px, 350);
  EXPECT_EQ(PixelAt(frame, 0, 2), 0x000000u);
  EXPECT_EQ(PixelAt(frame, 1, 2), 0xAA5500u);
  EXPECT_EQ(PixelAt(frame, 8, 2), 0xFFFFFFu);
  EXPECT_EQ(PixelAt(frame, 9, 2), 0x555555u);
  // Bit 0 adds 0xAA of blue and bit 3 another 0x55, together 0xFF. The changed register must show
  // in pixels already drawn, as the planes hold only indexes.
  machine.ega_palette[15] = 0x09;  // rgbRGB: B and b, a light blue
  EXPECT_EQ(PixelAt(pc::RenderFrame(machine, true, true), 8, 2), 0x0000FFu);
}

TEST_F(FrameTest, TextDumpIs25LinesOf80CharactersInUtf8) {
  PutCell(0, 0, 4, 0x07);
  PutCell(0, 1, 26, 0x07);
  PutCell(0, 2, 24, 0x07);
  PutCell(0, 3, 0xDB, 0x07);
  PutCell(24, 79, 'Z', 0x07);
  std::string dump = pc::TextDump(pc::TheMachine());
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Collects only lines closed by a line feed and leaves start just behind the last one, so start
  // equals the dump's size only if nothing follows it.
  for (std::size_t end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(dump.substr(start, end - start));
  }
  ASSERT_EQ(start, dump.size()) << "the dump ends with a line feed";
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0].substr(0, 12), "\u2666\u2192\u2191\u2588");
  // The four symbols take three bytes each in UTF-8, the other 76 cells one: 88 bytes for 80
  // characters.
  EXPECT_EQ(lines[0].size(), 12 + 76u);
  EXPECT_EQ(lines[24], std::string(79, ' ') + "Z");
  for (std::size_t i = 1; i < 24; ++i) EXPECT_EQ(lines[i], std::string(80, ' '));

  pc::SetVideoMode(pc::VideoMode::kCga320);
  EXPECT_EQ(pc::TextDump(pc::TheMachine()), "graphics mode\n");
}

// Random screens, blink phases and cursors: the kept frame always equals a fresh one, and every
// pixel that changed lies inside a reported area.
TEST_F(FrameTest, IncrementalRedrawMatchesAFreshFrame) {
  auto& machine = pc::TheMachine();
  // The fixed seed gives the same steps on every run, so a step named in a failure can be reached
  // again.
  std::mt19937 random(7);
  pc::Frame kept;
  // The cache belongs to the kept frame: both are carried from step to step and must change
  // together, since UpdateFrame redraws only what it finds different.
  pc::FrameCache cache;
  for (int step = 0; step < 60; ++step) {
    // The switches to graphics and back make the kept frame change its size, from 640 by 400 to
    // 320 by 200 and back again.
    if (step == 40) pc::SetVideoMode(pc::VideoMode::kCga320);
    if (step == 50) pc::SetVideoMode(pc::VideoMode::kText80);
    int changes = static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i)
      machine.b800[random() % 4000] = static_cast<uint8_t>(random());
    machine.cursor_column = static_cast<uint8_t>(random() % 80);
    machine.cursor_row = static_cast<uint8_t>(random() % 25);
    bool blink_lit = random() % 2;
    bool cursor_lit = random() % 2;
    pc::Frame before = kept;
    std::vector<pc::PixelRect> areas = pc::UpdateFrame(machine, blink_lit, cursor_lit, kept, cache);
    ASSERT_EQ(kept, pc::RenderFrame(machine, blink_lit, cursor_lit)) << "step " << step;
    // After a change of size, as at the first step, there are no old pixels in the same places to
    // compare with.
    if (before.width_px != kept.width_px || before.height_px != kept.height_px) continue;
    for (int y = 0; y < kept.height_px; ++y) {
      for (int x = 0; x < kept.width_px; ++x) {
        if (PixelAt(before, x, y) == PixelAt(kept, x, y)) continue;
        bool covered = false;
        for (const pc::PixelRect& a : areas) {
          covered = covered || (x >= a.x_px && x < a.x_px + a.width_px && y >= a.y_px &&
                                y < a.y_px + a.height_px);
        }
        ASSERT_TRUE(covered) << "step " << step << " pixel " << x << "," << y;
      }
    }
  }
  // The machine is back in text mode here, where the areas may number no more than the 25 rows.
  // The second call repeats the same state and so must report nothing.
  EXPECT_LE(pc::UpdateFrame(machine, true, false, kept, cache).size(), 25u);
  EXPECT_TRUE(pc::UpdateFrame(machine, true, false, kept, cache).empty()) << "nothing changed";
}

// A host that makes the text page a line at a time, as it scales it, shows what the whole frame
// holds and is told of the same changed areas.
TEST_F(FrameTest, TextLinesAndTheirChangesAreTheWholeFrames) {
  auto& machine = pc::TheMachine();
  std::mt19937 random(11);
  pc::Frame kept;
  // Each way of drawing needs its own cache. With a shared one the first call would take in the
  // changes and the second would find none.
  pc::FrameCache whole_cache;
  pc::FrameCache lines_cache;
  std::vector<uint32_t> line(pc::kTextFrameWidthPx);
  for (int step = 0; step < 30; ++step) {
    int changes = static_cast<int>(random() % 6);
    for (int i = 0; i < changes; ++i)
      machine.b800[random() % 4000] = static_cast<uint8_t>(random());
    machine.cursor_column = static_cast<uint8_t>(random() % 80);
    machine.cursor_row = static_cast<uint8_t>(random() % 25);
    // Makes the cell under the cursor blink, so that both phases meet in one cell at every step.
    // The attribute is the odd byte: row 3, column 10 gives (3 * 80 + 10) * 2 + 1 = 501.
    machine.b800[(machine.cursor_row * 80 + machine.cursor_column) * 2 + 1] |= 0x80;
    bool blink_lit = random() % 2;
    bool cursor_lit = random() % 2;
    std::vector<pc::PixelRect> whole =
        pc::UpdateFrame(machine, blink_lit, cursor_lit, kept, whole_cache);
    std::vector<pc::PixelRect> lines = pc::TextChanges(machine, blink_lit, cursor_lit, lines_cache);
    // Stops the test on a difference, because the loop below indexes both lists by the length of
    // one. The areas must also agree in their order.
    ASSERT_EQ(lines.size(), whole.size()) << "step " << step;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      EXPECT_EQ(std::tie(lines[i].x_px, lines[i].y_px, lines[i].width_px, lines[i].height_px),
                std::tie(whole[i].x_px, whole[i].y_px, whole[i].width_px, whole[i].height_px))
          << "step " << step << " area " << i;
    }
    ASSERT_EQ(kept.width_px, pc::kTextFrameWidthPx);
    ASSERT_EQ(kept.height_px, pc::kTextFrameHeightPx);
    for (int y = 0; y < pc::kTextFrameHeightPx; ++y) {
      // Writes a whole pixel line into the buffer, which therefore has to hold kTextFrameWidthPx
      // pixels.
      pc::RenderTextLine(machine, blink_lit, cursor_lit, y, line.data());
      ASSERT_TRUE(std::equal(line.begin(), line.end(), &kept.pixels[y * pc::kTextFrameWidthPx]))
          << "step " << step << " line " << y;
    }
  }
}

TEST_F(FrameTest, PngHoldsTheFramesPixels) {
  test::TempDir dir;
  // Six different colours in a frame that is not square, so that swapped channels, rows or columns
  // would show up.
  pc::Frame frame{3, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xAA5500, 0xFFFFFF}};
  std::string path = dir.path() + "/frame.png";
  std::string error;
  ASSERT_TRUE(pc::WritePng(frame, path, error)) << error;

  std::optional<window_test::Png> png = window_test::ReadPng(path);
  ASSERT_TRUE(png.has_value());
  ASSERT_EQ(png->width, 3u);
  ASSERT_EQ(png->height, 2u);
  for (unsigned y = 0; y < 2; ++y) {
    for (unsigned x = 0; x < 3; ++x)
      EXPECT_EQ(png->At(x, y), PixelAt(frame, x, y)) << x << "," << y;
  }

  // The directory does not exist, so writing must fail, and the error has to name the path.
  EXPECT_FALSE(pc::WritePng(frame, dir.path() + "/missing/frame.png", error));
  EXPECT_NE(error.find("missing/frame.png"), std::string::npos) << error;
  // A frame without pixels is refused even though the path can be written.
  EXPECT_FALSE(pc::WritePng(pc::Frame{}, path, error));
}

}  // namespace
