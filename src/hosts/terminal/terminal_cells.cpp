// Painting the graphics screen's cells. The cells are made anew only when the frame or its drawn
// strings changed, and only the cells whose look changed are sent; a space sets only its
// background.
#include "hosts/terminal/terminal_cells.h"

#include "pc/cp437.h"
#include "pc/screen_words.h"

namespace pc {
namespace {

// Gives only the SGR parameters, without the escape or the closing m, so that WriteCell can join
// both colours in one sequence: Rgb(38, 0xFF8000) is "38;2;255;128;0".
std::string Rgb(int sgr, uint32_t rgb) {
  return std::to_string(sgr) + ";2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

}  // namespace

// With shown_ empty the next Update sends every cell, even for an unchanged frame; the unset
// colours and the position -1 make its first cell state its place and background again.
void GraphicsCellPainter::Forget() {
  frame_ = {};
  pieces_.clear();
  shown_.clear();
  layout_ = {};
  fg_.reset();
  bg_.reset();
  at_row_ = at_column_ = -1;
}

void GraphicsCellPainter::MoveTo(int row, int column, std::string& out) {
  if (at_row_ == row && at_column_ == column) return;
  out += CursorTo(row, column);
  at_row_ = row;
  at_column_ = column;
}

void GraphicsCellPainter::WriteCell(int row, int column, const TerminalCell& cell,
                                    std::string& out) {
  // Rows below the left out one move up to close the gap: with row 5 left out and top 0, row 6
  // lands on terminal row 5.
  const int terminal_row =
      layout_.top + row - (layout_.left_out_row && row > *layout_.left_out_row ? 1 : 0);
  MoveTo(terminal_row, layout_.left + column, out);
  std::string sgr;
  // For a space fg_ keeps its old value, since the terminal still has that foreground set.
  if (cell.ch != U' ' && fg_ != cell.fg) {
    sgr = Rgb(38, cell.fg);
    fg_ = cell.fg;
  }
  if (bg_ != cell.bg) {
    sgr += (sgr.empty() ? "" : ";") + Rgb(48, cell.bg);
    bg_ = cell.bg;
  }
  if (!sgr.empty()) out += "\x1b[" + sgr + "m";
  AppendUtf8(cell.ch, out);
  // Without autowrap the terminal's cursor stays on the last column, which may be this one.
  at_column_ = column + 1 < kTextColumns ? layout_.left + column + 1 : -1;
}

std::string GraphicsCellPainter::Update(const Machine& machine, const Frame& frame,
                                        const TerminalSize& size) {
  std::vector<ScreenWord> pieces = DrawnPieces(ReadScreenWords(machine));
  if (!shown_.empty() && frame == frame_ && pieces == pieces_) return "";
  const std::vector<GraphicsCell> cells = GraphicsCells(machine, frame, pieces, blocks_);
  frame_ = frame;
  pieces_ = std::move(pieces);

  PageLayout layout;
  layout.left = std::max((size.columns - kTextColumns) / 2, 0);
  if (size.rows >= kTextRows) {
    layout.top = (size.rows - kTextRows) / 2;
  } else {
    layout.left_out_row = GraphicsRowToLeaveOut(cells, layout_.left_out_row);
  }
  // Another layout puts the cells elsewhere on the terminal, so what shown_ holds no longer tells
  // what stands there.
  if (layout != layout_) shown_.clear();
  layout_ = layout;

  std::string out;
  const bool everything = shown_.empty();
  // These entries are placeholders, not cells that were sent; without the flag, a cell that looks
  // like a default TerminalCell would be skipped.
  if (everything) shown_.assign(cells.size(), {});
  for (int row = 0; row < kTextRows; ++row) {
    // The entries of this row may go stale in shown_, but leaving out another row changes the
    // layout, which clears them.
    if (row == layout_.left_out_row) continue;
    for (int column = 0; column < kTextColumns; ++column) {
      const std::size_t at = static_cast<std::size_t>(row * kTextColumns + column);
      if (!everything && shown_[at] == cells[at].look) continue;
      WriteCell(row, column, cells[at].look, out);
      shown_[at] = cells[at].look;
    }
  }
  return out;
}

}  // namespace pc
