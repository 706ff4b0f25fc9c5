// A cell of a picture as one character of block mosaic in two colours, for a terminal that shows
// no images: the upper half block (two rows of one colour each) or a sextant (two columns by
// three rows, each of the cell's two colours).
#pragma once

#include <cstdint>

namespace pc {

struct Frame;

enum class BlockKind : uint8_t {
  kHalfBlocks,  // U+2580 and a space: in every font
  kSextants,    // U+1FB00 to U+1FB3B, with the half and full blocks they leave out
};

// One character cell as the terminal draws it: ch in fg on bg, colours as 0x00RRGGBB.
struct TerminalCell {
  char32_t ch = U' ';
  uint32_t fg = 0;
  uint32_t bg = 0;
  bool operator==(const TerminalCell&) const = default;
};

// The sextant whose parts are set in pattern: bit 0 the top left, bit 1 the top right, bit 2 the
// middle left and so on down to bit 5 the bottom right. 0 is a space, 63 the full block, and the
// two halves, which Unicode has as half blocks, are U+258C and U+2590.
char32_t SextantOf(int pattern);

// The picture's pixels x_px..x_px+width_px by y_px..y_px+height_px as one cell: each part of the
// mosaic has the average colour of the pixels it covers (in part, where a part's edge falls
// within a pixel), and the two colours are those that keep the parts nearest to their averages.
// A cell whose parts are all alike is a space in their colour.
TerminalCell MosaicCell(const Frame& picture, int x_px, int y_px, int width_px, int height_px,
                        BlockKind kind);

}  // namespace pc
