// The graphics screen as the cells of a terminal without images, made from screens the graphics
// library really drew: each drawn string as text from its cell in its colour, the rest of its box
// picture without its letters, the mosaic's characters and colours, and the row a terminal of 24
// rows leaves out.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/frame.h"
#include "hosts/terminal/terminal_blocks.h"
#include "hosts/terminal/terminal_words.h"
#include "pc/cga.h"
#include "pc/cp437.h"
#include "pc/graph.h"
#include "pc/machine.h"
#include "pc/power_on.h"
#include "pc/screen_words.h"

namespace {

using pc::BlockKind;
using pc::GraphicsCell;
using pc::TerminalCell;

constexpr int kColumns = 80;
constexpr int kRows = 25;

// The CGA's palette 0 on a blue background: pixel values 0 to 3 show blue, green, red, brown.
constexpr uint32_t kBlue = 0x0000AA;
constexpr uint32_t kGreen = 0x00AA00;
constexpr uint32_t kRed = 0xAA0000;
constexpr uint32_t kBrown = 0xAA5500;
constexpr int kGreenValue = 1, kRedValue = 2, kBrownValue = 3;

class GraphicsCells : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::PowerOn(nullptr);
    ASSERT_GE(RegisterBGIdriver(&CgaDriver), 0);
    int driver = CGA;
    int mode = CGAC2;
    InitGraph(driver, mode, "");
    SetBkColor(1);
  }

  std::vector<GraphicsCell> Cells(BlockKind blocks = BlockKind::kHalfBlocks) {
    const pc::Machine& machine = pc::TheMachine();
    return pc::GraphicsCells(machine, pc::RenderFrame(machine, true, false),
                             pc::DrawnPieces(pc::ReadScreenWords(machine)), blocks);
  }
};

const GraphicsCell& At(const std::vector<GraphicsCell>& cells, int row, int column) {
  return cells[static_cast<std::size_t>(row * kColumns + column)];
}

// The characters of the cells from column on, as UTF-8.
std::string Text(const std::vector<GraphicsCell>& cells, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) pc::AppendUtf8(At(cells, row, c).look.ch, text);
  return text;
}

// Whether the cells of rows top..bottom, columns left..right are all picture of one colour.
bool PlainGround(const std::vector<GraphicsCell>& cells, int top, int bottom, int left, int right,
                 uint32_t colour) {
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const GraphicsCell& cell = At(cells, row, column);
      if (cell.word || cell.look != TerminalCell{U' ', colour, colour}) return false;
    }
  }
  return true;
}

struct Drawn {
  const char* name;
  int x, y, size;
  const char* text;
  const char* shown;  // the text as it stands on the screen
  int row, column;    // where it stands
  int box_rows;       // the rows of the box below its top that must be ground alone
  int box_columns;    // the cells of the box's width
};

void PrintTo(const Drawn& drawn, std::ostream* out) {
  *out << drawn.name;
}

class DrawnStrings : public GraphicsCells, public ::testing::WithParamInterface<Drawn> {};

// One string on the blue screen: its text at its cell, one character a cell, in its colour on the
// blue; every other cell of its box, the rows its glyphs reach below the text too, plain blue
// picture with no trace of its letters.
TEST_P(DrawnStrings, StandAsTextFromTheirCellWithTheirBoxLeftAsGround) {
  const Drawn& d = GetParam();
  SetColor(kGreenValue);
  SetTextStyle(DefaultFont, HorizDir, d.size);
  OutTextXY(d.x, d.y, d.text);
  const std::vector<GraphicsCell> cells = Cells();
  const int length = static_cast<int>(std::string(d.shown).size());
  EXPECT_EQ(Text(cells, d.row, d.column, length), d.shown);
  for (int c = d.column; c < d.column + length; ++c) {
    const GraphicsCell& cell = At(cells, d.row, c);
    EXPECT_TRUE(cell.word) << "column " << c;
    EXPECT_EQ(cell.look.bg, kBlue) << "column " << c;
    if (cell.look.ch != U' ') {
      EXPECT_EQ(cell.look.fg, kGreen) << "column " << c;
    }
  }
  const int right = d.column + d.box_columns - 1;
  EXPECT_TRUE(
      PlainGround(cells, d.row, d.row, d.column + length, std::min(right, kColumns - 1), kBlue));
  if (d.box_rows > 0) {
    EXPECT_TRUE(PlainGround(cells, d.row + 1, d.row + d.box_rows, d.column,
                            std::min(right, kColumns - 1), kBlue));
  }
  // Nothing else on the screen is a word.
  int words = 0;
  for (const GraphicsCell& cell : cells) words += cell.word ? 1 : 0;
  EXPECT_EQ(words, length);
}

INSTANTIATE_TEST_SUITE_P(
    Places, DrawnStrings,
    ::testing::Values(
        // On the grid: 8 pixels a glyph, two cells, of which the text takes the first.
        Drawn{"OnTheGrid", 40, 16, 1, "pick a letter", "pick a letter", 2, 10, 0, 26},
        // Off the grid, as the board's prompt: its glyphs reach into the next column of cells
        // and 5 pixels into the row below.
        Drawn{"OffTheGrid", 101, 37, 1, "pick a letter", "pick a letter", 4, 25, 1, 27},
        // Twice the size: four cells a glyph across its two and a half rows, the text on the top
        // one.
        Drawn{"SizeTwo", 20, 20, 2, "average 40", "average 40", 2, 5, 2, 40},
        // Three times: the repeated-letter warning's size.
        Drawn{"SizeThree", 8, 42, 3, "AGAIN", "AGAIN", 5, 2, 3, 30},
        // A glyph past the right edge is not on the screen.
        Drawn{"AtTheRightEdge", 296, 0, 1, "ENDS", "END", 0, 74, 0, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// The alphabet bar after two letters were struck out in the bar's own colour: each run of the
// string that still shows starts at its own letter's cell, and a struck letter shows nowhere.
TEST_F(GraphicsCells, AStringCutByDrawingShowsEachRemainingRunAtItsOwnPlace) {
  SetColor(kBrownValue);
  OutTextXY(9, 4, "A  B  C  D  E");
  SetColor(0);  // the background's colour: the letters vanish
  OutTextXY(9, 4, "A");
  OutTextXY(9 + 2 * 24, 4, "C");
  const std::vector<GraphicsCell> cells = Cells();
  // B at pixel 33 (cell 8), D at pixel 81 (cell 20).
  EXPECT_EQ(Text(cells, 0, 8, 1), "B");
  EXPECT_EQ(Text(cells, 0, 20, 4), "D  E");
  for (int column = 0; column < kColumns; ++column) {
    const char32_t ch = At(cells, 0, column).look.ch;
    EXPECT_TRUE(ch != U'A' && ch != U'C') << "column " << column;
  }
  EXPECT_TRUE(PlainGround(cells, 0, 1, 0, 7, kBlue));
  EXPECT_TRUE(PlainGround(cells, 0, 1, 9, 19, kBlue));
}

// Two strings that want the same cells (one half off the top of the screen, one below it, both in
// the top row of cells): the one drawn later has them, as later drawing covers earlier.
TEST_F(GraphicsCells, WhereTwoStringsWantOneCellTheLaterDrawnHasIt) {
  SetColor(kBrownValue);
  OutTextXY(0, -4, "HIGHER");
  SetColor(kGreenValue);
  OutTextXY(0, 4, "LOW");
  const std::vector<GraphicsCell> cells = Cells();
  EXPECT_EQ(Text(cells, 0, 0, 3), "LOW");
  EXPECT_EQ(At(cells, 0, 0).look.fg, kGreen);
  // Where the later string has no character, the earlier one's own stands.
  EXPECT_EQ(Text(cells, 0, 3, 3), "HER");
  EXPECT_EQ(At(cells, 0, 3).look.fg, kBrown);
}

// Text over a filled box stands on the box's colour; the box around it is picture.
TEST_F(GraphicsCells, TextStandsOnTheColourOfWhatItWasDrawnOver) {
  SetFillStyle(SolidFill, kBrownValue);
  Bar(32, 152, 79, 167);
  SetColor(kRedValue);
  OutTextXY(44, 152, "0");
  const std::vector<GraphicsCell> cells = Cells();
  const GraphicsCell& zero = At(cells, 19, 11);
  EXPECT_EQ(zero.look, (TerminalCell{U'0', kRed, kBrown}));
  EXPECT_TRUE(zero.word);
  // The glyph's second cell and the box's inside around it: brown without a trace of the zero.
  EXPECT_TRUE(PlainGround(cells, 19, 19, 12, 19, kBrown));
  EXPECT_TRUE(PlainGround(cells, 20, 20, 8, 19, kBrown));
}

// A picture without words is block mosaic all through, in the frame's colours.
TEST_F(GraphicsCells, APictureWithoutWordsIsMosaic) {
  SetFillStyle(SolidFill, kRedValue);
  Bar(0, 0, 319, 3);  // the top half of the first row of cells
  const std::vector<GraphicsCell> half = Cells(BlockKind::kHalfBlocks);
  for (int column = 0; column < kColumns; ++column) {
    EXPECT_EQ(At(half, 0, column).look, (TerminalCell{U'\u2580', kRed, kBlue}));
  }
  EXPECT_TRUE(PlainGround(half, 1, kRows - 1, 0, kColumns - 1, kBlue));
  const std::vector<GraphicsCell> sextants = Cells(BlockKind::kSextants);
  for (const GraphicsCell& cell : sextants) EXPECT_FALSE(cell.word);
}

// Unicode's sextants, named by the parts they fill (1 top left, 2 top right, ... 6 bottom right),
// skip the two halves, which are the half blocks.
TEST(Sextants, AreUnicodesCharacterForEachPattern) {
  struct Case {
    int pattern;
    char32_t ch;
  };
  for (const Case& c : {Case{0, U' '}, Case{0b000001, U'\U0001FB00'},  // SEXTANT-1
                        Case{0b000011, U'\U0001FB02'},                 // SEXTANT-12
                        Case{0b010100, U'\U0001FB13'},                 // SEXTANT-35
                        Case{0b010101, U'\u258C'},                     // LEFT HALF BLOCK
                        Case{0b010110, U'\U0001FB14'},                 // SEXTANT-235
                        Case{0b101001, U'\U0001FB27'},                 // SEXTANT-146
                        Case{0b101010, U'\u2590'},                     // RIGHT HALF BLOCK
                        Case{0b101011, U'\U0001FB28'},                 // SEXTANT-1246
                        Case{0b111110, U'\U0001FB3B'},                 // SEXTANT-23456
                        Case{0b111111, U'\u2588'}}) {                  // FULL BLOCK
    EXPECT_EQ(static_cast<uint32_t>(pc::SextantOf(c.pattern)), static_cast<uint32_t>(c.ch))
        << c.pattern;
  }
}

// A cell of 4 by 8 pixels with the given colour on each pixel row.
pc::Frame CellOfRows(const std::array<uint32_t, 8>& rows) {
  pc::Frame frame{4, 8, {}};
  for (uint32_t rgb : rows) frame.pixels.insert(frame.pixels.end(), 4, rgb);
  return frame;
}

// The colour each of the six parts of a sextant cell shows.
std::array<uint32_t, 6> PartsShown(const TerminalCell& cell) {
  int pattern = -1;
  for (int p = 0; p < 64; ++p) {
    if (pc::SextantOf(p) == cell.ch) pattern = p;
  }
  std::array<uint32_t, 6> parts{};
  for (int part = 0; part < 6; ++part) parts[part] = (pattern >> part) & 1 ? cell.fg : cell.bg;
  return parts;
}

// The mosaic's parts take the average of the pixels they cover; a sextant's rows of 2 2/3 pixels
// take a third of a pixel row where they meet.
TEST(Mosaic, EachPartShowsTheAverageOfThePixelsItCovers) {
  const uint32_t r = kRed, b = kBlue;
  // Half blocks: the upper four rows and the lower four.
  EXPECT_EQ(
      pc::MosaicCell(CellOfRows({r, r, r, r, b, b, b, b}), 0, 0, 4, 8, BlockKind::kHalfBlocks),
      (TerminalCell{U'\u2580', r, b}));
  // A one-pixel line keeps a quarter of its colour in its half rather than vanishing.
  EXPECT_EQ(
      pc::MosaicCell(CellOfRows({r, b, b, b, b, b, b, b}), 0, 0, 4, 8, BlockKind::kHalfBlocks),
      (TerminalCell{U'\u2580', 0x2B0080, b}));
  // One colour: a space.
  EXPECT_EQ(pc::MosaicCell(CellOfRows({b, b, b, b, b, b, b, b}), 0, 0, 4, 8, BlockKind::kSextants),
            (TerminalCell{U' ', b, b}));
  // Three rows of red fill the top third (rows 0, 1 and two thirds of 2) and an eighth of the
  // middle one.
  const TerminalCell top =
      pc::MosaicCell(CellOfRows({r, r, r, b, b, b, b, b}), 0, 0, 4, 8, BlockKind::kSextants);
  const std::array<uint32_t, 6> parts = PartsShown(top);
  EXPECT_EQ(parts[0], r);
  EXPECT_EQ(parts[1], r);
  EXPECT_EQ(parts[2], parts[4]);
  EXPECT_EQ(parts[3], parts[5]);
  EXPECT_NE(parts[2], r);
  // Columns: the left half red, the right blue.
  pc::Frame columns{4, 8, {}};
  for (int y = 0; y < 8; ++y) columns.pixels.insert(columns.pixels.end(), {r, r, b, b});
  const std::array<uint32_t, 6> halves =
      PartsShown(pc::MosaicCell(columns, 0, 0, 4, 8, BlockKind::kSextants));
  EXPECT_EQ(halves, (std::array<uint32_t, 6>{r, b, r, b, r, b}));
}

// At 80x24 a graphics screen leaves out a row without words: the one it left out while that holds
// none, else the one most like the row above it.
TEST_F(GraphicsCells, TwentyFourRowsLeaveOutARowWithoutWords) {
  SetFillStyle(SolidFill, kRedValue);
  for (int row = 0; row < kRows; row += 2) Bar(0, row * 8, 319, row * 8 + 7);  // stripes
  Bar(0, 10 * 8, 319, 12 * 8 + 7);  // rows 10 to 12 alike
  SetColor(kBrownValue);
  OutTextXY(0, 12 * 8, "WORD");  // but row 12 holds words
  const std::vector<GraphicsCell> cells = Cells();
  EXPECT_EQ(pc::GraphicsRowToLeaveOut(cells, std::nullopt), 11);
  EXPECT_EQ(pc::GraphicsRowToLeaveOut(cells, 3), 3);
  EXPECT_EQ(pc::GraphicsRowToLeaveOut(cells, 12), 11);
}

}  // namespace
