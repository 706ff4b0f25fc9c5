// The code page 437 glyphs compiled into the program from console-data's fonts: 8x8 for the
// graphics library's text, 8x16 for the text screen, and the Unicode of every code for dumps.
#pragma once

#include <array>
#include <cstdint>

namespace pc {
// Row 0 first; bit 7 of a row is the leftmost pixel.
extern const std::array<std::array<uint8_t, 8>, 256> kFont8x8;
extern const std::array<std::array<uint8_t, 16>, 256> kFont8x16;
// What each code shows as, control codes as their pictures (4 is U+2666, 26 is U+2192), 0 as a
// space.
extern const std::array<char32_t, 256> kCp437Unicode;
}  // namespace pc
