// The text window operations on the colour text page: which bytes each one stores, where the next
// row of a rectangle starts, what a negative attribute leaves alone, and the cursor's shape bits.
#include "textscreen/text_window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Memory = std::array<uint8_t, pc::kVideoBytes>;

// Rows and columns count from 1 and a cell takes two bytes, character then attribute, so row 13
// column 1 gives (12 * 80 + 0) * 2 = 1920. A column past 80 runs on into the next row. Column 0 of
// row 1 would fall below zero and become a huge unsigned index, so that address needs literal
// offsets.
std::size_t Offset(int row, int col) {
  return static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2);
}

// Paints h x w cells from (row, col), the next row 80 cells on, as the operations address them.
void Paint(Memory& memory, int row, int col, int height, int width, std::optional<uint8_t> ch,
           std::optional<uint8_t> attr) {
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      // Row r starts r * 80 cells after the first, whatever the width, so a rectangle that passes
      // column 80 spills over instead of being cut. From row 2 column 75 with width 10, the first
      // row fills columns 75 to 80 and then columns 1 to 4 of row 3.
      const std::size_t at = Offset(row, col) + static_cast<std::size_t>((r * 80 + c) * 2);
      if (ch) memory[at] = *ch;
      if (attr) memory[at + 1] = *attr;
    }
  }
}

::testing::AssertionResult SameMemory(const Memory& expected, const Memory& actual) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != actual[i]) {
      // Offset 1921 is cell 960 and odd, so it is reported as the attribute of row 13 column 1.
      // Offsets from 4000 on show as row 26 and later.
      const std::size_t cell = i / 2;
      return ::testing::AssertionFailure()
             << (i % 2 ? "attribute" : "character") << " of row " << cell / 80 + 1 << " column "
             << cell % 80 + 1 << " (offset " << i << "): expected " << int{expected[i]}
             << ", found " << int{actual[i]};
    }
  }
  return ::testing::AssertionSuccess();
}

// A screen where neighbouring bytes differ, so a stray or shifted store shows.
class TextWindowTest : public test::MachineTest {
 protected:
  void SetUp() override {
    InitTextScreen();
    Memory& memory = pc::TheMachine().b800;
    for (std::size_t i = 0; i < memory.size(); ++i) {
      // The factor 7 makes neighbours differ, and i / 256 shifts the pattern by one every 256
      // bytes, where i * 7 alone would repeat: offsets 0, 1 and 256 hold 1, 8 and 2.
      memory[i] = static_cast<uint8_t>(i * 7 + i / 256 + 1);
    }
    before_ = memory;
    // A marker outside the 80 x 25 page: 1234 hex is 4660 and the page ends at 4000. A test that
    // still finds it knows that the operation noted no position.
    WritePos = 0x1234;
  }
  const Memory& screen() const { return pc::TheMachine().b800; }

  Memory before_{};
};

TEST_F(TextWindowTest, FillRegionClearsTheTopTwelveRowsAndLeavesRowThirteen) {
  FillRegion(1, 1, 12, 80, 15, ' ');
  Memory expected = before_;
  Paint(expected, 1, 1, 12, 80, ' ', 0x0F);
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(WritePos, Offset(13, 1));
}

struct FillCase {
  int row, col, height, width;
  int16_t attr;
  char ch;
  std::optional<uint8_t> stored_attr;  // nothing: attributes kept
};

void PrintTo(const FillCase& c, std::ostream* out) {
  *out << "row_" << c.row << "_col_" << c.col << "_" << c.height << "x" << c.width << "_attr_"
       << c.attr << "_char_" << static_cast<int>(static_cast<uint8_t>(c.ch));
}

class FillRegionTest : public TextWindowTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillRegionTest, StoresExactlyTheRectangleAndNotesTheCellAfterIt) {
  const FillCase& c = GetParam();
  FillRegion(c.row, c.col, c.height, c.width, c.attr, c.ch);
  Memory expected = before_;
  Paint(expected, c.row, c.col, c.height, c.width, static_cast<uint8_t>(c.ch), c.stored_attr);
  EXPECT_TRUE(SameMemory(expected, screen()));
  // WritePos is the cell after the last one of the bottom row, not the start of a further row. For
  // 3 x 39 cells from row 5 column 9 it is Offset(7, 9) + 78 = 1054, row 7 column 48. It moves the
  // same way when a negative attribute keeps the colours.
  EXPECT_EQ(WritePos, Offset(c.row + c.height - 1, c.col) + c.width * 2);
}

// The low byte of -256 and of INT16_MIN is 0, so these cases fail if the sign is not taken from
// the whole 16-bit argument: attribute 0 would then be stored.
INSTANTIATE_TEST_SUITE_P(Rectangles, FillRegionTest,
                         ::testing::Values(FillCase{5, 9, 3, 39, 0x3B, 4, 0x3B},
                                           FillCase{6, 9, 3, 40, 0x6E, 4, 0x6E},
                                           FillCase{9, 9, 6, 49, 0x2A, 4, 0x2A},
                                           FillCase{23, 1, 1, 80, 15, ' ', 0x0F},
                                           FillCase{13, 10, 8, 30, 15, ' ', 0x0F},
                                           FillCase{14, 1, 1, 80, 0x28, ' ', 0x28},
                                           // Only the low byte of the attribute counts.
                                           FillCase{3, 3, 2, 2, 0x1234, 'q', 0x34},
                                           // Past column 80 a row goes on in the next screen row.
                                           FillCase{2, 75, 3, 10, 0x71, 'w', 0x71},
                                           // A negative attribute stores the characters only.
                                           FillCase{4, 20, 3, 7, -1, 'x', std::nullopt},
                                           FillCase{4, 20, 3, 7, INT16_MIN, 'y', std::nullopt},
                                           FillCase{4, 20, 3, 7, -256, 'z', std::nullopt}));

struct AttrCase {
  int row, col, height, width;
  int16_t attr;
};

void PrintTo(const AttrCase& c, std::ostream* out) {
  *out << "row_" << c.row << "_col_" << c.col << "_" << c.height << "x" << c.width << "_attr_"
       << c.attr;
}

class SetRegionAttrTest : public TextWindowTest, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(SetRegionAttrTest, RecoloursTheRectangleAndKeepsItsCharacters) {
  const AttrCase& c = GetParam();
  SetRegionAttr(c.row, c.col, c.height, c.width, c.attr);
  Memory expected = before_;
  Paint(expected, c.row, c.col, c.height, c.width, std::nullopt, static_cast<uint8_t>(c.attr));
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(WritePos, Offset(c.row + c.height - 1, c.col) + c.width * 2);
}

// B8 and E8 hex have bit 7 set but are positive as 16-bit values, so they must be stored and not
// taken for a negative argument.
INSTANTIATE_TEST_SUITE_P(Cells, SetRegionAttrTest,
                         ::testing::Values(AttrCase{21, 2, 1, 1, 9}, AttrCase{21, 79, 1, 1, 0x69},
                                           AttrCase{6, 39, 1, 1, 0xB8}, AttrCase{7, 40, 1, 1, 0xE8},
                                           AttrCase{3, 5, 4, 10, 0x1E},
                                           AttrCase{1, 78, 2, 5, 0x4F}));

TEST_F(TextWindowTest, NegativeAttrLeavesEveryAttributeAlone) {
  for (const int16_t attr : {int16_t{-1}, int16_t{-2}, int16_t{-256}, int16_t{INT16_MIN}}) {
    SCOPED_TRACE(attr);
    // The WriteAt further down changes characters, so each pass has to start from the pattern
    // again.
    pc::TheMachine().b800 = before_;
    SetRegionAttr(1, 1, 25, 80, attr);
    EXPECT_TRUE(SameMemory(before_, screen()));
    // With nothing to store, SetRegionAttr notes no position either, unlike FillRegion, which
    // still writes its characters and moves WritePos.
    EXPECT_EQ(WritePos, 0x1234);

    WriteAt(10, 5, attr, "keep");
    Memory expected = before_;
    for (int i = 0; i < 4; ++i) expected[Offset(10, 5 + i)] = static_cast<uint8_t>("keep"[i]);
    EXPECT_TRUE(SameMemory(expected, screen()));
    // WriteAt notes where its text ended, so the marker is put back for the check in the next
    // pass.
    WritePos = 0x1234;
  }
}

TEST_F(TextWindowTest, ZeroHeightOrWidthChangesNothing) {
  std::array<uint8_t, 64> buffer{};
  buffer.fill(0xAA);
  // Height and width are zeroed separately as well as together, since either one alone must keep
  // the four operations from storing, copying or moving WritePos. The AA bytes in the buffer would
  // show a stray save.
  for (const auto& [height, width] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(testing::Message() << height << " x " << width);
    FillRegion(3, 3, height, width, 0x1E, '#');
    SetRegionAttr(3, 3, height, width, 0x1E);
    SaveRegion(3, 3, height, width, buffer.data());
    RestoreRegion(3, 3, height, width, buffer.data());
    EXPECT_TRUE(SameMemory(before_, screen()));
    EXPECT_EQ(WritePos, 0x1234);
    for (const uint8_t byte : buffer) ASSERT_EQ(byte, 0xAA);
  }
}

TEST_F(TextWindowTest, WriteAtTurnsExactlyOneCellBlueOnBlue) {
  WriteAt(14, 29, 0x11, " ");
  Memory expected = before_;
  Paint(expected, 14, 29, 1, 1, ' ', 0x11);
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(WritePos, Offset(14, 30));
}

TEST_F(TextWindowTest, WriteAtRunsFromColumn79IntoTheNextRow) {
  WriteAt(10, 79, 0x1E, "ABC");
  Memory expected = before_;
  Paint(expected, 10, 79, 1, 1, 'A', 0x1E);
  Paint(expected, 10, 80, 1, 1, 'B', 0x1E);
  Paint(expected, 11, 1, 1, 1, 'C', 0x1E);
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(WritePos, Offset(11, 2));
}

TEST_F(TextWindowTest, WriteAtShowsControlCodesAsGlyphs) {
  // The length is given because the text holds a zero byte: built from the pointer alone, the
  // string would end after the tab with five of its eight characters.
  const std::string text("\r\n\a\b\t\0\x1A\xFF", 8);
  WriteAt(5, 10, 0x07, text);
  Memory expected = before_;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Paint(expected, 5, 10 + static_cast<int>(i), 1, 1, static_cast<uint8_t>(text[i]), 0x07);
  }
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(pc::TheMachine().cursor_row, 0);
  EXPECT_EQ(pc::TheMachine().cursor_column, 0);
}

TEST_F(TextWindowTest, EmptyWriteStoresNothing) {
  WriteAt(5, 10, 0x07, "");
  EXPECT_TRUE(SameMemory(before_, screen()));
  EXPECT_EQ(WritePos, 0x1234);
}

TEST_F(TextWindowTest, PastTheLastRowGoesOnIntoTheMemoryBehindThePage) {
  // The second row of this fill takes offsets 4000 to 4159, behind the page; nothing is clipped or
  // scrolled. The text then overwrites part of both rows, with x at 3996, y at 3998 and z at 4000,
  // so the expected memory has to be painted in the same order.
  FillRegion(25, 1, 2, 80, 0x0F, '.');
  WriteAt(25, 79, 0x1F, "xyz");
  Memory expected = before_;
  Paint(expected, 25, 1, 2, 80, '.', 0x0F);
  Paint(expected, 25, 79, 1, 3, std::nullopt, 0x1F);
  expected[Offset(25, 79)] = 'x';
  expected[Offset(25, 80)] = 'y';
  expected[4000] = 'z';
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(WritePos, 4002);
}

TEST_F(TextWindowTest, SaveRegionCopiesTheBlockInScreenOrder) {
  // The block needs 8 * 30 * 2 = 480 bytes; the two extra ones are guards that must still hold AA
  // afterwards.
  std::array<uint8_t, 482> buffer{};
  buffer.fill(0xAA);
  SaveRegion(13, 41, 8, 30, buffer.data());
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 30; ++c) {
      // The buffer is packed, with its rows 30 cells apart and not 80: the second row starts at
      // byte 60, while on the screen it starts 160 bytes after the first.
      const std::size_t at = static_cast<std::size_t>((r * 30 + c) * 2);
      ASSERT_EQ(buffer[at], before_[Offset(13 + r, 41 + c)]) << r << ", " << c;
      ASSERT_EQ(buffer[at + 1], before_[Offset(13 + r, 41 + c) + 1]) << r << ", " << c;
    }
  }
  EXPECT_EQ(buffer[480], 0xAA);
  EXPECT_EQ(buffer[481], 0xAA);
  EXPECT_TRUE(SameMemory(before_, screen()));
  EXPECT_EQ(WritePos, 0x1234);
}

TEST_F(TextWindowTest, SaveThenRestoreOneColumnLeftMovesTheBlock) {
  std::array<uint8_t, 480> buffer{};
  SaveRegion(13, 41, 8, 30, buffer.data());
  RestoreRegion(13, 40, 8, 30, buffer.data());
  Memory expected = before_;
  for (int r = 13; r <= 20; ++r) {
    for (int c = 40; c <= 69; ++c) {
      expected[Offset(r, c)] = before_[Offset(r, c + 1)];
      expected[Offset(r, c) + 1] = before_[Offset(r, c + 1) + 1];
    }
  }
  EXPECT_TRUE(SameMemory(expected, screen()));  // column 70 included: it keeps its cells
  EXPECT_EQ(WritePos, 0x1234);
}

TEST_F(TextWindowTest, RowsFollowScreenColumnsAndPageOffset) {
  ScreenColumns = 40;
  PageOffset = 0x1000;
  FillRegion(2, 3, 2, 2, 0x5A, 'k');
  Memory expected = before_;
  // With 40 columns, row 2 column 3 is cell 40 + 2 = 42, and the next row of the rectangle starts
  // 40 cells on at 82. PageOffset counts bytes, so it is added after the cell number is doubled.
  for (const std::size_t cell : {42, 43, 82, 83}) {
    expected[0x1000 + cell * 2] = 'k';
    expected[0x1000 + cell * 2 + 1] = 0x5A;
  }
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(WritePos, 84 * 2);  // counted from the page
}

TEST_F(TextWindowTest, CellAddressesWrapInSixteenBits) {
  // Column 0 of row 1 lies just below offset 0: FFFE hex, which the card's mirroring of its
  // 16 KB puts at the last cell of its memory; the next cell is offset 0 again.
  WriteAt(1, 0, 0x2E, "ab");
  Memory expected = before_;
  expected[0x3FFE] = 'a';
  expected[0x3FFF] = 0x2E;
  expected[0] = 'b';
  expected[1] = 0x2E;
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(WritePos, 2);
}

// The expected value is before with bits 13 and 14 replaced by those of shape, in hex (before &
// 9FFF) | (shape & 6000). From 4607 with shape 2000 comes 2607: the old bit 14 is cleared, not
// merged in.
struct CursorCase {
  uint16_t before;
  uint16_t shape;
  uint16_t after;
};

void PrintTo(const CursorCase& c, std::ostream* out) {
  *out << std::hex << std::uppercase << "type_" << c.before << "_shape_" << c.shape;
}

class CursorShapeTest : public TextWindowTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorShapeTest, SetsTheDisplayBitsAndKeepsTheScanLines) {
  const CursorCase& c = GetParam();
  pc::TheMachine().cursor_type = c.before;
  SetCursorShape(c.shape);
  EXPECT_EQ(pc::TheMachine().cursor_type, c.after);
  EXPECT_TRUE(SameMemory(before_, screen()));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CursorShapeTest,
    ::testing::Values(CursorCase{0x0607, 0x2000, 0x2607}, CursorCase{0x2607, 0x0000, 0x0607},
                      CursorCase{0x0B0C, 0x2000, 0x2B0C}, CursorCase{0x0607, 0x6000, 0x6607},
                      CursorCase{0x4607, 0x2000, 0x2607},
                      // Only bits 13 and 14 of the shape count.
                      CursorCase{0x0607, 0x9FFF, 0x0607}, CursorCase{0x9F1F, 0xFFFF, 0xFF1F}));

TEST_F(TextWindowTest, HidingAndShowingTheCursorGivesBackItsScanLines) {
  // The start line goes into the high byte and the end line into the low one, giving 0305 hex.
  // Because SetCursorShape leaves both alone, a caller can hide and show the cursor without saving
  // its type first.
  SetCursorLines(0x03, 0x05);
  SetCursorShape(0x2000);
  EXPECT_EQ(ReadCursorType(), 0x2305);
  SetCursorShape(0);
  EXPECT_EQ(ReadCursorType(), 0x0305);
}

TEST_F(TextWindowTest, WriteCentredAndWriteAtWritePosPlaceTheirText) {
  WriteCentred(23, 1, 80, 0x0B, "abc");  // 77 spare cells: 38 on the left
  // The fill has to come directly before WriteAtWritePos, which takes its place from it: three
  // cells from column 5 leave WritePos at column 8, where the text starts. Writing two characters
  // moves it on to column 10.
  FillRegion(2, 5, 1, 3, 0x70, '-');
  WriteAtWritePos(0x71, "de");
  Memory expected = before_;
  for (int i = 0; i < 3; ++i)
    Paint(expected, 23, 39 + i, 1, 1, static_cast<uint8_t>('a' + i), 0x0B);
  Paint(expected, 2, 5, 1, 3, '-', 0x70);
  Paint(expected, 2, 8, 1, 1, 'd', 0x71);
  Paint(expected, 2, 9, 1, 1, 'e', 0x71);
  EXPECT_TRUE(SameMemory(expected, screen()));
  EXPECT_EQ(WritePos, Offset(2, 10));
}

}  // namespace
