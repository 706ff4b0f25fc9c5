// The game's icon as the program carries it, for the window host to show: the pixels of
// art/icon.txt, packed at build time by the same tool that makes the installed icons.
#pragma once

#include <array>
#include <cstdint>

namespace app {

inline constexpr int kIconSizePx = 16;

// 0xAARRGGBB a pixel, row after row from the top; a transparent pixel is 0.
extern const std::array<uint32_t, kIconSizePx * kIconSizePx> IconPixels;

}  // namespace app
