// Checks of the compiled-in code page 437 glyphs: the 8x8 symbols the board draws with, the three
// codes where the 8x8 source font (code page 865) differs from 437, the 8x16 font and the Unicode.
#include "pc/fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Glyph8 = std::array<uint8_t, 8>;

struct GlyphCase {
  int code;
  const char* name;
  Glyph8 rows;
};

// The board's arrows, block and dot, and the cent sign, yen sign and right guillemet that replace
// code page 865's o slash, O slash and currency sign.
const GlyphCase kGlyphCases[] = {
    {0x18, "up arrow", {0x18, 0x3C, 0x7E, 0x18, 0x18, 0x18, 0x18, 0x00}},
    {0x19, "down arrow", {0x18, 0x18, 0x18, 0x18, 0x7E, 0x3C, 0x18, 0x00}},
    {0xDB, "full block", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {0xF9, "small dot", {0x00, 0x00, 0x00, 0x18, 0x18, 0x00, 0x00, 0x00}},
    {0x9B, "cent sign", {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},
    {0x9D, "yen sign", {0x66, 0x66, 0x3C, 0x7E, 0x18, 0x7E, 0x18, 0x18}},
    {0xAF, "right guillemet", {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},
};

TEST(FontTest, Font8x8HasTheCodePage437Glyphs) {
  for (const GlyphCase& c : kGlyphCases) EXPECT_EQ(pc::kFont8x8[c.code], c.rows) << c.name;
}

uint8_t Mirrored(uint8_t row) {
  uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit) out |= ((row >> bit) & 1) << (7 - bit);
  return out;
}

TEST(FontTest, Font8x8GuillemetsAreMirrorImages) {
  // The left guillemet at AE comes from the code page 865 font, the right one from Latin-1.
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(Mirrored(pc::kFont8x8[0xAE][row]), pc::kFont8x8[0xAF][row]) << row;
  }
}

TEST(FontTest, Font8x8LettersAndDigitsAreDrawnAndTheSpaceIsBlank) {
  EXPECT_EQ(pc::kFont8x8[' '], Glyph8{});
  for (int code : {'A', 'Z', 'a', '0', '9', '-'}) {
    EXPECT_NE(pc::kFont8x8[code], Glyph8{}) << static_cast<char>(code);
  }
  EXPECT_NE(pc::kFont8x8['A'], pc::kFont8x8['B']);
}

TEST(FontTest, Font8x16IsTheFullCodePage437) {
  std::array<uint8_t, 16> full_block;
  full_block.fill(0xFF);
  EXPECT_EQ(pc::kFont8x16[0xDB], full_block);
  EXPECT_EQ(pc::kFont8x16[' '], (std::array<uint8_t, 16>{}));
  // Upper half block, left half block.
  EXPECT_EQ(pc::kFont8x16[0xDF][0], 0xFF);
  EXPECT_EQ(pc::kFont8x16[0xDF][15], 0x00);
  EXPECT_EQ(pc::kFont8x16[0xDD][8], 0xF0);
  EXPECT_NE(pc::kFont8x16['A'], pc::kFont8x16['B']);
}

struct UnicodeCase {
  int code;
  char32_t code_point;
};

TEST(FontTest, UnicodeShowsControlCodesAsPicturesAndTheCodePage437Symbols) {
  const UnicodeCase cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x04, U'\u2666'}, {0x18, U'\u2191'},
      {0x19, U'\u2193'}, {0x1A, U'\u2192'}, {0x20, U' '},      {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9B, U'\u00A2'},
      {0x9D, U'\u00A5'}, {0xAF, U'\u00BB'}, {0xB0, U'\u2591'}, {0xC9, U'\u2554'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xF9, U'\u2219'}, {0xFF, U'\u00A0'}};
  for (const UnicodeCase& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(pc::kCp437Unicode[c.code]), static_cast<uint32_t>(c.code_point))
        << std::hex << c.code;
  }
}

}  // namespace
