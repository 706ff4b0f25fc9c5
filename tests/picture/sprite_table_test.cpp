// The ten stored sprites: the record headers and spare bytes, the sparkle and the two aeroplanes
// pixel for pixel, and the outlines the other pictures are drawn within.
#include <string>
#include <vector>

#include "cga_screen.h"

namespace {

using test::SpritePixel;

// Turns a record into 20 strings of 24 characters, so that a whole sprite can be compared with a
// drawn table and a mismatch prints as a picture. Pixel value 0 becomes a dot and the others their
// digit; rows[line][column] is the order of indexing.
std::vector<std::string> PixelRows(const Sprite& sprite) {
  std::vector<std::string> rows;
  for (int line = 0; line < 20; ++line) {
    std::string row;
    for (int column = 0; column < 24; ++column) {
      const uint8_t pixel = SpritePixel(sprite, column, line);
      row.push_back(pixel == 0 ? '.' : static_cast<char>('0' + pixel));
    }
    rows.push_back(row);
  }
  return rows;
}

// Must keep the same 20 by 24 shape as PixelRows, or no comparison with it can succeed.
std::vector<std::string> EmptyRows() {
  return std::vector<std::string>(20, std::string(24, '.'));
}

TEST(SpriteTableTest, EveryRecordIs24By20WithZeroSpareBytes) {
  for (int n = 0; n < kSpriteCount; ++n) {
    const auto& bytes = SpriteTable[n].bytes;
    // The header words are low byte first and hold last indices, not counts: 9 means ten rows in
    // each plane, thus 20 lines, and 5 means six bytes a row, thus 24 pixels at four to a byte.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 9) << "LastRow of record " << n;
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 5) << "LastByte of record " << n;
    // Two planes of 10 * 6 bytes, starting at 4 and 64, end at byte 123.
    for (int i = 124; i < 128; ++i) EXPECT_EQ(bytes[i], 0) << "record " << n << " byte " << i;
  }
}

TEST(SpriteTableTest, SparkleIsTwelveBrownPixels) {
  std::vector<std::string> expected = EmptyRows();
  constexpr int kDots[][2] = {{8, 4},   {14, 4},  {15, 8}, {8, 9},   {2, 11},  {19, 12},
                              {11, 13}, {15, 13}, {8, 15}, {11, 16}, {21, 17}, {4, 19}};
  // Dots are {column, line}, so the indices swap: {8, 4} sets character 8 of row 4.
  for (const auto& dot : kDots) expected[dot[1]][dot[0]] = '3';
  EXPECT_EQ(PixelRows(SpriteTable[7]), expected);
}

TEST(SpriteTableTest, AeroplanesMatchTheirPixelTables) {
  const std::vector<std::string> left_lines = {
      "....................22..", "...................2233.", "..................222...",
      "..22222222222222222222..", "22..22.2.2.2.2.2.222222.", "22222222222222222222112.",
      "...222222211112222222...", ".........222222........."};
  // Not a plain mirror of the left table: the top row's mirrored pixels would fall in columns 2
  // and 3 but stand in 1 and 2, while the bottom row is the same in both.
  const std::vector<std::string> right_lines = {
      ".22.....................", "3322....................", "..222...................",
      ".22222222222222222222...", "222222.2.2.2.2.2.22..22.", "21122222222222222222222.",
      "..222222221111222222....", ".........222222........."};
  std::vector<std::string> left = EmptyRows();
  std::vector<std::string> right = EmptyRows();
  for (int i = 0; i < 8; ++i) {
    left[3 + i] = left_lines[i];
    right[3 + i] = right_lines[i];
  }
  EXPECT_EQ(PixelRows(SpriteTable[8]), left);
  EXPECT_EQ(PixelRows(SpriteTable[9]), right);
}

// The drawn sprites keep to the columns and lines their descriptions give, and show the
// landmarks that tell the frames apart.
TEST(SpriteTableTest, DrawnSpritesKeepTheirOutlinesAndLandmarks) {
  struct Outline {
    int record, first_column, last_column, first_line, last_line;
  };
  constexpr Outline kOutlines[] = {
      {0, 0, 16, 0, 13}, {1, 0, 18, 0, 13}, {2, 0, 16, 0, 13}, {3, 6, 19, 0, 19},
      {4, 0, 23, 2, 19}, {5, 0, 23, 2, 19}, {6, 0, 23, 0, 13},
  };
  for (const Outline& o : kOutlines) {
    // The starting values lie outside the sprite, so a blank record keeps min_line 20 and max_line
    // -1 and fails the line checks.
    int min_column = 24, max_column = -1, min_line = 20, max_line = -1;
    for (int line = 0; line < 20; ++line) {
      for (int column = 0; column < 24; ++column) {
        if (SpritePixel(SpriteTable[o.record], column, line) == 0) continue;
        min_column = std::min(min_column, column);
        max_column = std::max(max_column, column);
        min_line = std::min(min_line, line);
        max_line = std::max(max_line, line);
      }
    }
    // Columns are only limits, so a narrower drawing passes, but the first and last lines must be
    // met exactly.
    EXPECT_GE(min_column, o.first_column) << "record " << o.record;
    EXPECT_LE(max_column, o.last_column) << "record " << o.record;
    EXPECT_EQ(min_line, o.first_line) << "record " << o.record;
    EXPECT_EQ(max_line, o.last_line) << "record " << o.record;
  }
  struct Landmark {
    int record, column, line, colour;
  };
  // Records 0 and 2 share one outline, as do 4 and 5, so the outlines alone would not notice
  // either pair swapped.
  constexpr Landmark kLandmarks[] = {
      {0, 15, 0, 1}, {0, 16, 5, 1}, {1, 18, 1, 1},  {1, 18, 3, 1}, {1, 0, 7, 1},
      {2, 16, 2, 1}, {2, 16, 3, 1}, {3, 18, 0, 3},  {3, 7, 19, 3}, {3, 13, 19, 3},
      {4, 18, 2, 3}, {4, 4, 17, 3}, {4, 12, 19, 3}, {5, 7, 19, 3}, {5, 18, 17, 3},
      {6, 19, 7, 1}, {6, 19, 9, 3}, {6, 22, 11, 3}, {6, 3, 4, 3},  {6, 14, 0, 1},
  };
  for (const Landmark& l : kLandmarks) {
    EXPECT_EQ(SpritePixel(SpriteTable[l.record], l.column, l.line), l.colour)
        << "record " << l.record << " pixel " << l.column << ", " << l.line;
  }
  for (int line = 0; line < 2; ++line) {
    for (int column = 0; column < 24; ++column) {
      EXPECT_EQ(SpritePixel(SpriteTable[4], column, line), 0) << "record 4 lines 0 and 1 empty";
    }
  }
}

}  // namespace
