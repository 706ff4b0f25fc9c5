// A graphics screen for a terminal that shows no images, on the 80x25 grid of the text page (a
// cell is 4 by 8 of the CGA's pixels): every string of the screen's words written as text from
// its cell, in its colour, and the rest of the picture in block characters.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/common/frame.h"
#include "hosts/terminal/terminal_blocks.h"
#include "pc/machine.h"
#include "pc/screen_words.h"

namespace pc {

struct GraphicsCell {
  TerminalCell look;
  bool word = false;  // a character of the screen's words, not the picture
  bool operator==(const GraphicsCell&) const = default;
};

// The strings shown as text: the screen's words that were drawn, in the order they were drawn.
std::vector<ScreenWord> DrawnPieces(const ScreenWords& words);

// The 80x25 cells of a graphics screen whose frame is frame and whose drawn strings are pieces.
// A piece's characters take the cells from its own on, one each, so that its words read as words
// even though each glyph is two cells wide: a string of size 1 fills the first half of its box,
// one of size 2 the first quarter of its box's top row, and so on. The rest of its box is picture,
// its letters taken out (each pixel of the text's colour in a glyph's box shows the colour that
// most of the rest of that box has), so that no letter shows twice. Where two pieces want the
// same cell, the one drawn later has it, as later drawing covers earlier on the screen.
std::vector<GraphicsCell> GraphicsCells(const Machine& machine, const Frame& frame,
                                        const std::vector<ScreenWord>& pieces, BlockKind blocks);

// The row (from 0) a terminal one row short of the page leaves out: the one left out so far
// while it holds no words, else the row without words that looks most like the row above it
// (the lowest of equals); the lowest row when every row holds words.
int GraphicsRowToLeaveOut(const std::vector<GraphicsCell>& cells, std::optional<int> leaving_out);

}  // namespace pc
