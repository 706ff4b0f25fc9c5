// Helpers of the picture and sprite tests: a fresh machine in the four-colour mode, and pixels
// read from the CGA memory and from sprite records.
#pragma once

#include <cstdint>

#include "platform/machine.h"
#include "presentation/sprite.h"
#include "support/test_support.h"

namespace test {

inline std::size_t CgaOffset(int x_px, int y) {
  return static_cast<std::size_t>((y % 2) * 0x2000 + (y / 2) * 80 + x_px / 4);
}

inline uint8_t CgaPixel(int x_px, int y) {
  return pc::TheMachine().b800[CgaOffset(x_px, y)] >> (6 - 2 * (x_px % 4)) & 3;
}

// Pixel (column, line) of a sprite record: line 2i is even plane row i, line 2i + 1 odd row i.
inline uint8_t SpritePixel(const Sprite& sprite, int column, int line) {
  const int row_at = (line % 2 == 0 ? 4 : 64) + (line / 2) * 6;
  return sprite.bytes[row_at + column / 4] >> (6 - 2 * (column % 4)) & 3;
}

class CgaTest : public MachineTest {
 protected:
  void SetUp() override { pc::SetVideoMode(pc::VideoMode::kCga320); }
  pc::Machine& machine() { return pc::TheMachine(); }
};

}  // namespace test
