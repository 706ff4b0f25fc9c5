// The exclusive-or drawer: restoring by drawing twice, colour mixing, where a sprite lands for
// even and odd centres and 4-pixel steps, and what happens at and beyond the screen's edges.
#include <array>
#include <random>
#include <vector>

#include "cga_screen.h"

namespace {

using test::CgaPixel;
using test::SpritePixel;

class DrawSpriteTest : public test::CgaTest {
 protected:
  void FillRandom(uint32_t seed) {
    std::mt19937 random(seed);
    for (uint8_t& byte : machine().b800) byte = static_cast<uint8_t>(random());
  }
  // A sprite of LastRow 9 and LastByte 5 whose every pixel has colour.
  static Sprite SolidSprite(uint8_t byte) {
    Sprite sprite;
    sprite.bytes[0] = 9;
    sprite.bytes[2] = 5;
    for (int i = 0; i < 10; ++i) {
      for (int j = 0; j < 6; ++j) {
        sprite.bytes[4 + 6 * i + j] = byte;
        sprite.bytes[64 + 6 * i + j] = byte;
      }
    }
    return sprite;
  }
  int ChangedBytes(const std::array<uint8_t, pc::kVideoBytes>& before) const {
    int changed = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
      changed += before[i] != pc::TheMachine().b800[i];
    return changed;
  }
};

struct Position {
  int16_t x, y;
};

// On the screen, on its edges, and far off it in every direction.
constexpr Position kPositions[] = {
    {160, 100},     {160, 101}, {0, 0},     {3, 5},       {319, 199},   {40, 191},
    {12, 10},       {-4, 50},   {100, -3},  {30000, 9},   {100, 30000}, {-32768, -32768},
    {32767, 32767}, {500, 150}, {160, 214}, {1000, 1000},
};

TEST_F(DrawSpriteTest, DrawingTwiceRestoresAnyBackgroundAtAnyPosition) {
  uint32_t seed = 1;
  for (const Sprite& record : SpriteTable) {
    for (const Position& at : kPositions) {
      FillRandom(seed++);
      const auto before = machine().b800;
      const auto planes_before = machine().ega_planes[0][0];
      CurrentSprite = record;
      DrawSprite(at.x, at.y);
      DrawSprite(at.x, at.y);
      EXPECT_EQ(machine().b800, before) << "at " << at.x << ", " << at.y;
      EXPECT_EQ(machine().ega_planes[0][0], planes_before);
    }
  }
}

// Every stored sprite at even and odd centres and at both ends of a 4-pixel step: sprite line k
// lands on screen line y - 10 + k and pixel column c on 4 * (x div 4) - 12 + c.
TEST_F(DrawSpriteTest, SpriteLandsOnItsTwentyLinesAroundTheCentre) {
  constexpr Position kCentres[] = {{40, 110}, {43, 109}, {44, 56}, {160, 101}, {301, 45}};
  for (int n = 0; n < kSpriteCount; ++n) {
    for (const Position& at : kCentres) {
      pc::SetVideoMode(pc::VideoMode::kCga320);
      CurrentSprite = SpriteTable[n];
      DrawSprite(at.x, at.y);
      const int left = 4 * (at.x / 4) - 12;
      const int top = at.y - 10;
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
          const bool inside = x >= left && x < left + 24 && y >= top && y < top + 20;
          const uint8_t expected = inside ? SpritePixel(SpriteTable[n], x - left, y - top) : 0;
          ASSERT_EQ(CgaPixel(x, y), expected)
              << "record " << n << " at " << at.x << ", " << at.y << ": pixel " << x << ", " << y;
        }
      }
    }
  }
}

// Smaller records take their size from LastRow and LastByte: the top line is y - R for an even
// R and y - R - 1 for an odd one, the left byte column x div 4 - (B + 1) div 2.
TEST_F(DrawSpriteTest, SmallerRecordsArePlacedByTheirHeader) {
  struct Size {
    int last_row, last_byte;
  };
  constexpr Size kSizes[] = {{4, 2}, {0, 0}, {3, 1}, {9, 0}, {1, 5}};
  constexpr Position kCentres[] = {{100, 100}, {101, 101}, {57, 30}, {230, 77}};
  for (const Size& size : kSizes) {
    Sprite sprite;
    sprite.bytes[0] = static_cast<uint8_t>(size.last_row);
    sprite.bytes[2] = static_cast<uint8_t>(size.last_byte);
    std::mt19937 random(size.last_row * 10 + size.last_byte);
    for (int i = 4; i < 124; ++i) sprite.bytes[i] = static_cast<uint8_t>(random());
    const int width_px = 4 * (size.last_byte + 1);
    const int height = 2 * (size.last_row + 1);
    for (const Position& at : kCentres) {
      pc::SetVideoMode(pc::VideoMode::kCga320);
      CurrentSprite = sprite;
      DrawSprite(at.x, at.y);
      const int left = 4 * (at.x / 4 - (size.last_byte + 1) / 2);
      const int top = at.y - size.last_row - (size.last_row % 2);
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
          const bool inside = x >= left && x < left + width_px && y >= top && y < top + height;
          ASSERT_EQ(CgaPixel(x, y), inside ? SpritePixel(sprite, x - left, y - top) : 0)
              << "R " << size.last_row << " B " << size.last_byte << " at " << at.x << ", " << at.y
              << ": pixel " << x << ", " << y;
        }
      }
    }
  }
}

TEST_F(DrawSpriteTest, ColourOverColourShowsTheirExclusiveOr) {
  machine().b800.fill(0x55);  // colour 1 everywhere
  CurrentSprite = SpriteTable[9];
  DrawSprite(160, 100);
  for (int line = 0; line < 20; ++line) {
    for (int column = 0; column < 24; ++column) {
      const uint8_t sprite = SpritePixel(SpriteTable[9], column, line);
      EXPECT_EQ(CgaPixel(148 + column, 90 + line), sprite ^ 1);
    }
  }
  EXPECT_EQ(CgaPixel(148 + 5, 90 + 8), 3) << "colour 2 of the aeroplane over colour 1";
}

TEST_F(DrawSpriteTest, FourPixelStepsAndOneLineSteps) {
  CurrentSprite = SpriteTable[8];
  DrawSprite(40, 110);
  const auto at_40 = machine().b800;
  pc::SetVideoMode(pc::VideoMode::kCga320);
  DrawSprite(43, 110);
  EXPECT_EQ(machine().b800, at_40);

  pc::SetVideoMode(pc::VideoMode::kCga320);
  DrawSprite(44, 110);
  for (int y = 100; y < 120; ++y) {
    for (int x = 28; x < 52; ++x) {
      EXPECT_EQ(CgaPixel(x + 4, y), SpritePixel(SpriteTable[8], x - 28, y - 100));
    }
  }

  pc::SetVideoMode(pc::VideoMode::kCga320);
  DrawSprite(40, 109);
  for (int y = 99; y < 119; ++y) {
    for (int x = 28; x < 52; ++x) {
      EXPECT_EQ(CgaPixel(x, y), SpritePixel(SpriteTable[8], x - 28, y - 99)) << x << ", " << y;
    }
  }
}

TEST_F(DrawSpriteTest, CentreLine191WritesItsLastLineOutOfSight) {
  Sprite last_line_only;
  last_line_only.bytes[0] = 9;
  last_line_only.bytes[2] = 5;
  for (int j = 0; j < 6; ++j) last_line_only.bytes[64 + 54 + j] = 0xFF;
  CurrentSprite = last_line_only;
  const auto before = machine().b800;
  DrawSprite(160, 191);
  for (std::size_t i = 0; i < pc::kVideoBytes; ++i) {
    const bool last_line = i >= 8000 + 37 && i < 8000 + 43;
    EXPECT_EQ(machine().b800[i], last_line ? 0xFF : before[i]) << "offset " << i;
  }

  // The sparkle under the ninth falling letter: of its pixels only (4, 19) lies on line 200.
  pc::SetVideoMode(pc::VideoMode::kCga320);
  CurrentSprite = SpriteTable[7];
  DrawSprite(160, 191);
  EXPECT_EQ(machine().b800[8000 + 38], 0xC0);
  int beyond = 0;
  for (std::size_t i = 8000; i < 8192; ++i) beyond += machine().b800[i] != 0;
  EXPECT_EQ(beyond, 1);
}

// Columns just off the left edge wrap into the end of the line above, as on the PC, but never
// leave their bank; positions far off the screen write nothing at all.
TEST_F(DrawSpriteTest, OffScreenBytesStayInTheirBankOrAreLeftOut) {
  struct Case {
    Position at;
    int changed_bytes;
  };
  constexpr Case kCases[] = {
      {{0, 10}, 2 * (3 + 9 * 6)},  // bank row 0's three wrapped bytes fall before the bank
      {{0, 100}, 120},             // wrapped into the lines above, all inside the banks
      {{12, 10}, 120},
      {{160, 202}, 6 * 6 + 6 * 6},  // bank rows 96 to 101 inside the 8192 bytes, 102 on beyond
      {{-4, 50}, 0},
      {{100, -3}, 0},
      {{30000, 9}, 0},
      {{100, 30000}, 0},
      {{-32768, -32768}, 0},
      {{32767, 32767}, 0},
  };
  CurrentSprite = SolidSprite(0xFF);
  for (const Case& c : kCases) {
    pc::SetVideoMode(pc::VideoMode::kCga320);
    machine().ega_planes[0].fill(0x5A);
    const auto before = machine().b800;
    DrawSprite(c.at.x, c.at.y);
    EXPECT_EQ(ChangedBytes(before), c.changed_bytes) << "at " << c.at.x << ", " << c.at.y;
    EXPECT_EQ(machine().ega_planes[0][0], 0x5A);
  }
}

TEST_F(DrawSpriteTest, AnotherRecordDoesNotEraseTheFirst) {
  CurrentSprite = SpriteTable[3];
  DrawSprite(100, 56);
  CurrentSprite = SpriteTable[4];
  DrawSprite(100, 56);
  std::array<uint8_t, pc::kVideoBytes> blank{};
  EXPECT_NE(machine().b800, blank);
}

}  // namespace
