// The exclusive-or sprite drawer: puts CurrentSprite straight into the two line banks of the CGA
// memory, so a second call at the same place restores exactly what was beneath.
#include "presentation/sprite.h"

#include <algorithm>

#include "pc/machine.h"

Sprite CurrentSprite;

namespace {

constexpr int kRowBytes = pc::kCgaBytesPerLine;
// The record holds ten plane rows of six bytes; larger header values draw only what it holds.
constexpr int kMaxLastRow = 9;
constexpr int kMaxLastByte = 5;

int16_t ReadWord(const Sprite& sprite, int at) {
  return static_cast<int16_t>(sprite.bytes[at] | (sprite.bytes[at + 1] << 8));
}

// The drawer's positions come from 16-bit arithmetic; a byte that falls outside its bank (far off
// the screen) is left out, while a column just off either side still wraps into the neighbouring
// line of the same bank as it does on the PC.
void XorPlane(int plane_at, std::size_t bank_at, int first_row, int first_column, int rows,
              int bytes) {
  auto& video = pc::TheMachine().b800;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < bytes; ++j) {
      long offset = static_cast<long>(first_row + i) * kRowBytes + first_column + j;
      if (offset < 0 || offset >= static_cast<long>(pc::kBankBytes)) continue;
      video[bank_at + offset] ^= CurrentSprite.bytes[plane_at + i * kSpritePlaneRowStride + j];
    }
  }
}

}  // namespace

void DrawSprite(int16_t x, int16_t y) {
  const int16_t last_row = ReadWord(CurrentSprite, 0);
  const int16_t last_byte = ReadWord(CurrentSprite, 2);
  const int16_t half_width = static_cast<int16_t>(static_cast<uint16_t>(last_byte + 1) >> 1);
  const int16_t left_column =
      static_cast<int16_t>((static_cast<uint16_t>(x) >> 2) - static_cast<uint16_t>(half_width));
  const int rows = std::min<int>(last_row, kMaxLastRow) + 1;
  const int bytes = std::min<int>(last_byte, kMaxLastByte) + 1;
  if (rows <= 0 || bytes <= 0) return;

  if ((y & 1) == 0) {
    const int top_row = static_cast<uint16_t>(y - last_row) >> 1;
    XorPlane(kSpriteEvenLinesAt, 0, top_row, left_column, rows, bytes);
    XorPlane(kSpriteOddLinesAt, pc::kOddBank, top_row, left_column, rows, bytes);
  } else {
    // An odd centre puts the sprite's even lines into the odd bank; its odd lines then fall on
    // the next even line, one bank row further down.
    const int top_row = static_cast<uint16_t>(y - last_row - 1) >> 1;
    XorPlane(kSpriteEvenLinesAt, pc::kOddBank, top_row, left_column, rows, bytes);
    XorPlane(kSpriteOddLinesAt, 0, top_row + 1, left_column, rows, bytes);
  }
}
