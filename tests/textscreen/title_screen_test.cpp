// The title screen's layout: the night sky's dots, the shaded block-letter name, the two flags on
// their poles, the alphabets, the credit line, and blank white-on-black cells everywhere else.
#include "textscreen/title_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The three codes are code page 437 glyphs. The logo rows count from 1 and include both ends, so
// the name is seven rows high.
constexpr uint8_t kBlock = 0xDB;
constexpr uint8_t kLightShade = 0xB0;
constexpr uint8_t kDarkShade = 0xB2;
constexpr int kLogoTop = 4;
constexpr int kLogoBottom = 10;

// A default Cell is the screen's empty cell, a space in white on black. The tests compare with
// Cell{} for it, and arrays of cells start out blank.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x0F;
  bool operator==(const Cell&) const = default;
};

Cell TitleCell(int row, int col) {
  const std::size_t at = static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2);
  return {TitleScreen[at], TitleScreen[at + 1]};
}

std::string Describe(const Cell& cell) {
  char text[32];
  std::snprintf(text, sizeof text, "%02X/%02X", cell.ch, cell.attr);
  return text;
}

void PrintTo(const Cell& cell, std::ostream* out) {
  *out << Describe(cell);
}

// The dots at row 4 column 47 and row 5 column 69 lie in the rows of the name, so the tests of the
// name have to step around them.
constexpr std::array<std::pair<int, int>, 7> kDots{
    {{1, 21}, {2, 34}, {2, 59}, {3, 3}, {3, 80}, {4, 47}, {5, 69}}};
constexpr Cell kDot{0xFA, 0x8F};

bool IsDotCell(int row, int col) {
  for (const auto& [r, c] : kDots) {
    if (r == row && c == col) return true;
  }
  return false;
}

// The screen without the name and the credit line, built from the layout's description.
std::array<std::array<Cell, 81>, 26> ExpectedScenery() {
  // Row 0 and column 0 stay unused, so the indexes are the screen's own numbers.
  std::array<std::array<Cell, 81>, 26> screen{};
  auto fill = [&](int top, int bottom, int left, int right, Cell cell) {
    for (int r = top; r <= bottom; ++r) {
      for (int c = left; c <= right; ++c) screen[r][c] = cell;
    }
  };
  for (const auto& [r, c] : kDots) screen[r][c] = kDot;
  for (const int pole : {20, 45}) {
    screen[13][pole] = {0xFE, 0x06};
    fill(14, 20, pole, pole, {0xB3, 0x06});
  }
  fill(14, 15, 21, 27, {'*', 0x1F});
  // The upper half block in white on a red background shows two stripes in each text row, so the
  // four rows of this flag give eight stripes.
  fill(14, 15, 28, 35, {0xDF, 0x4F});
  fill(16, 17, 21, 35, {0xDF, 0x4F});
  fill(14, 15, 46, 60, {0xDB, 0x04});
  fill(16, 17, 46, 60, {0xDB, 0x0F});
  // The 78 columns hold three whole alphabets: column 27 is Z, column 28 starts again with A, and
  // column 79 is the last Z.
  for (int c = 2; c <= 79; ++c) screen[21][c] = {static_cast<uint8_t>('A' + (c - 2) % 26), 0x68};
  return screen;
}

TEST(TitleScreen, SceneryOutsideTheNameAndCreditIsAsLaidOut) {
  const auto expected = ExpectedScenery();
  for (int row = 1; row <= 25; ++row) {
    if ((row >= kLogoTop && row <= kLogoBottom) || row == 23) continue;
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(TitleCell(row, col), expected[row][col]) << "row " << row << " column " << col;
    }
  }
}

TEST(TitleScreen, CreditLineIsCentredLightCyanText) {
  int first = 0;
  int last = 0;
  for (int col = 1; col <= 80; ++col) {
    if (TitleCell(23, col).ch == ' ') continue;
    if (first == 0) first = col;
    last = col;
  }
  ASSERT_NE(first, 0) << "row 23 holds no credit";
  // The left margin is first - 1 cells and the right one 80 - last. An odd number of spare cells
  // cannot be halved, so a difference of one passes.
  EXPECT_LE(std::abs((first - 1) - (80 - last)), 1) << "columns " << first << " to " << last;
  for (int col = 1; col <= 80; ++col) {
    const Cell cell = TitleCell(23, col);
    if (col < first || col > last) {
      EXPECT_EQ(cell, Cell{}) << "column " << col;
    } else {
      EXPECT_EQ(cell.attr, 0x0B) << "column " << col;
      EXPECT_TRUE(cell.ch >= 0x20 && cell.ch < 0x7F) << "column " << col;
    }
  }
}

// The row of the name as the shadow rule makes it from the row's blocks alone: after a run of
// blocks a light shade, then a dark shade unless the next run starts in that cell.
std::array<Cell, 83> ShadedRow(int row) {
  // Two cells past column 80 take a shadow that runs off the edge, and let the look ahead to col +
  // 2 stay inside the array.
  std::array<Cell, 83> cells{};
  std::array<bool, 83> block{};
  for (int col = 1; col <= 80; ++col) block[col] = TitleCell(row, col).ch == kBlock;
  for (int col = 1; col <= 80; ++col) {
    if (block[col]) cells[col] = {kBlock, 0x0A};
    // Shades are added at the last block of a run. With blocks in columns 5 and 6, column 7 gets
    // the light shade and column 8 the dark one; if column 8 holds a block too, the dark shade is
    // left out.
    if (!block[col] || block[col + 1]) continue;
    cells[col + 1] = {kLightShade, 0x09};
    if (!block[col + 2]) cells[col + 2] = {kDarkShade, 0x08};
  }
  return cells;
}

TEST(TitleScreen, EveryRunOfTheNameCastsItsShadow) {
  for (int row = kLogoTop; row <= kLogoBottom; ++row) {
    const auto shaded = ShadedRow(row);
    for (int col = 1; col <= 82; ++col) {
      // Columns 81 and 82 exist in the prediction but not on the screen, so they must be blank and
      // TitleCell must not be asked for them.
      if (col > 80) {
        EXPECT_EQ(shaded[col], Cell{}) << "row " << row << ": a shadow falls off the screen";
        continue;
      }
      // A cell can hold a dot or a part of the name but not both, so the prediction has to be
      // blank wherever a dot is.
      if (IsDotCell(row, col)) {
        EXPECT_EQ(shaded[col], Cell{}) << "row " << row << " column " << col << " covers a dot";
        EXPECT_EQ(TitleCell(row, col), kDot) << "row " << row << " column " << col;
        continue;
      }
      EXPECT_EQ(TitleCell(row, col), shaded[col]) << "row " << row << " column " << col;
    }
  }
}

TEST(TitleScreen, NameStaysInsideColumnsTwoToSeventyNine) {
  for (int row = kLogoTop; row <= kLogoBottom; ++row) {
    EXPECT_EQ(TitleCell(row, 1), Cell{}) << "row " << row;
    if (!IsDotCell(row, 80)) {
      EXPECT_EQ(TitleCell(row, 80), Cell{}) << "row " << row;
    }
  }
}

// Letters are the groups of columns of rows 4 to 10 that hold blocks or shades.
std::vector<std::pair<int, int>> LetterColumns() {
  std::vector<std::pair<int, int>> letters;
  for (int col = 1; col <= 80; ++col) {
    bool used = false;
    for (int row = kLogoTop; row <= kLogoBottom; ++row) {
      // Shades count as part of a letter, so it reaches to the end of its shadow and a wholly
      // blank column parts it from the next. Dots are left out, or one standing in a gap would
      // count as a letter or join two.
      used = used || (!IsDotCell(row, col) && TitleCell(row, col).ch != ' ');
    }
    if (!used) continue;
    if (!letters.empty() && letters.back().second == col - 1) {
      letters.back().second = col;
    } else {
      letters.push_back({col, col});
    }
  }
  return letters;
}

TEST(TitleScreen, NameIsEightFullHeightLettersWithStrokesTwoCellsWide) {
  const auto letters = LetterColumns();
  ASSERT_EQ(letters.size(), 8u);
  EXPECT_EQ(letters.front().first, 2);
  EXPECT_EQ(letters.back().second, 79);
  for (const auto& [left, right] : letters) {
    for (const int row : {kLogoTop, kLogoBottom}) {
      bool has_block = false;
      for (int col = left; col <= right; ++col) has_block |= TitleCell(row, col).ch == kBlock;
      EXPECT_TRUE(has_block) << "the letter at columns " << left << " to " << right
                             << " leaves row " << row << " empty";
    }
  }
  for (int row = kLogoTop; row <= kLogoBottom; ++row) {
    int run = 0;
    // Going on to column 81 closes a run that reaches column 80, and the test of col keeps that
    // extra step from reading the screen.
    for (int col = 1; col <= 81; ++col) {
      if (col <= 80 && TitleCell(row, col).ch == kBlock) {
        ++run;
        continue;
      }
      EXPECT_TRUE(run == 0 || run >= 2)
          << "row " << row << ": a single block before column " << col;
      run = 0;
    }
  }
}

}  // namespace
