// The sprite record, the one current sprite and the exclusive-or drawer that puts it straight
// into the CGA memory: drawing twice at one place restores what was beneath.
#pragma once

#include <array>
#include <cstdint>

// 128 bytes: LastRow and LastByte (16-bit little-endian), the even pixel lines from offset 4 and
// the odd ones from offset 64, each plane row 6 bytes apart in screen byte format.
struct Sprite {
  std::array<uint8_t, 128> bytes{};
};
constexpr int kSpriteEvenLinesAt = 4;
constexpr int kSpriteOddLinesAt = 64;
constexpr int kSpritePlaneRowStride = 6;

// Where pixel line `line` of a record starts: line 2i is even plane row i, line 2i + 1 odd row i.
constexpr int SpriteLineAt(int line) {
  return (line % 2 == 0 ? kSpriteEvenLinesAt : kSpriteOddLinesAt) +
         (line / 2) * kSpritePlaneRowStride;
}

constexpr int kSpriteCount = 10;
extern const std::array<Sprite, kSpriteCount> SpriteTable;

extern Sprite CurrentSprite;

// Draws CurrentSprite centred on (x, y) with exclusive-or. Whatever would lie outside the video
// memory is left out.
void DrawSprite(int16_t x, int16_t y);
