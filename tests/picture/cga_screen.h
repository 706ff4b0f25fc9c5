// Helpers of the picture and sprite tests: a fresh machine in the four-colour mode, and pixels
// read from the CGA memory and from sprite records.
#pragma once

#include <cstdint>

#include "pc/machine.h"
#include "presentation/sprite.h"
#include "support/test_support.h"

namespace test {

inline std::size_t CgaOffset(int x_px, int y) {
  return pc::CgaByteOffset(x_px, y);
}

inline uint8_t CgaPixel(int x_px, int y) {
  return pc::CgaPixelOf(pc::TheMachine().b800[CgaOffset(x_px, y)], x_px);
}

// Pixel (column, line) of a sprite record: line 2i is even plane row i, line 2i + 1 odd row i.
inline uint8_t SpritePixel(const Sprite& sprite, int column, int line) {
  const int row_at = (line % 2 == 0 ? 4 : 64) + (line / 2) * 6;
  return pc::CgaPixelOf(sprite.bytes[row_at + column / 4], column);
}

class CgaTest : public MachineTest {
 protected:
  void SetUp() override { pc::SetVideoMode(pc::VideoMode::kCga320); }
  pc::Machine& machine() { return pc::TheMachine(); }
};

}  // namespace test
