// Graphics in a terminal that shows no images: the screen's cells (its words as text, the rest in
// block mosaic) on the 80x25 grid, centred as the text page is, and at 80x24 without a row that
// holds no words. Only cells that differ from what the terminal shows are written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/common/frame.h"
#include "hosts/terminal/terminal_image.h"
#include "hosts/terminal/terminal_text.h"
#include "hosts/terminal/terminal_words.h"
#include "pc/machine.h"

namespace pc {

class GraphicsCellPainter {
 public:
  explicit GraphicsCellPainter(BlockKind blocks) : blocks_(blocks) {}
  // The bytes that bring the terminal (cleared to black before the first) to the machine's
  // graphics screen, whose frame is frame; empty when it shows that already. The terminal has
  // at least 80x24 cells.
  std::string Update(const Machine& machine, const Frame& frame, const TerminalSize& size);
  // The terminal no longer shows what was written.
  void Forget();
  BlockKind blocks() const { return blocks_; }

 private:
  void MoveTo(int row, int column, std::string& out);
  void WriteCell(int row, int column, const TerminalCell& cell, std::string& out);

  BlockKind blocks_;
  Frame frame_;                       // the frame the cells were made of
  std::vector<ScreenWord> pieces_;    // and its drawn strings
  std::vector<TerminalCell> shown_;   // what the terminal shows of each cell; empty: nothing
  PageLayout layout_;                 // where the cells stand
  std::optional<uint32_t> fg_, bg_;   // the colours the terminal writes in; nothing: unknown
  int at_row_ = -1, at_column_ = -1;  // the terminal's cursor; -1: unknown
};

}  // namespace pc
