// The layout of the CGA's four-colour 320x200 memory at B800, shared by everything that reads or
// writes it directly: even pixel lines fill the bank at 0, odd lines the bank at 2000 hex, 80 bytes
// a line, four pixels a byte with the leftmost in bits 7-6.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pc {

// The sixteen colours of the CGA as 0x00RRGGBB, in the order of their numbers; colour 6 is the
// monitor's brown, not dark yellow.
inline constexpr std::array<uint32_t, 16> kCgaColors = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

constexpr std::size_t kBankBytes = 0x2000;
constexpr std::size_t kOddBank = 0x2000;
constexpr int kCgaWidthPx = 320;
constexpr int kCgaHeightPx = 200;
constexpr int kCgaBytesPerLine = kCgaWidthPx / 4;

// Where pixel line y (0 to 199) starts in B800.
constexpr std::size_t CgaLineOffset(int y) {
  return static_cast<std::size_t>(y % 2) * kOddBank +
         static_cast<std::size_t>(y / 2) * kCgaBytesPerLine;
}

// The byte that holds pixel (x_px, y).
constexpr std::size_t CgaByteOffset(int x_px, int y) {
  return CgaLineOffset(y) + static_cast<std::size_t>(x_px / 4);
}

// How far the colour of pixel x_px is shifted up in its byte.
constexpr int CgaPixelShift(int x_px) {
  return 6 - 2 * (x_px % 4);
}

// The colour (0 to 3) of pixel x_px in the byte that holds it.
constexpr uint8_t CgaPixelOf(uint8_t byte, int x_px) {
  return static_cast<uint8_t>((byte >> CgaPixelShift(x_px)) & 3);
}

}  // namespace pc
