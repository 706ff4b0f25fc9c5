// The text page in a terminal: each cell as its code page 437 character in UTF-8 with its colours
// (the 16 SGR colours, or the CGA's own in 24-bit colour) and blinking through SGR, the hardware
// cursor where the game put it. Only cells that differ from what the terminal shows are written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace pc {

// The SGR parameters of a text attribute: foreground, background and blink.
std::string SgrOfAttribute(uint8_t attribute, bool true_colour);

// The SGR parameter of the CGA's black as background.
std::string BlackBackground(bool true_colour);

// The sequence that moves the terminal's cursor to row and column, both from 0.
std::string CursorTo(int row, int column);

// Whether the BIOS cursor type shows a cursor on the CGA's 8-line cell.
bool CursorVisible(uint16_t cursor_type);

// Where the text page stands in the terminal: its top left cell, and the row of the page (from
// 0) left out in a terminal one row short of it.
struct PageLayout {
  int top = 0;
  int left = 0;
  std::optional<int> left_out_row;
  bool operator==(const PageLayout&) const = default;
};

// A row of the page that can be left out without losing anything the page shows: blank in one
// colour, as the row above it is, and without the cursor. The one left out so far while it still
// can be, else the lowest; nothing when no row can.
std::optional<int> RowToLeaveOut(const Machine& machine, std::optional<int> leaving_out);

// The text page as lines to print on the terminal's normal screen after the run, where the PC's
// display kept it: its rows in their colours, down to the last one that shows anything.
std::string PageForScrollback(const Machine& machine, bool true_colour);

class TextPainter {
 public:
  explicit TextPainter(bool true_colour) : true_colour_(true_colour) {}
  // The bytes that bring the terminal from what it shows to the machine's text page and cursor,
  // laid out as given; empty when it shows that already.
  std::string Update(const Machine& machine, const PageLayout& layout);
  // The terminal no longer shows what was written (cleared, resized, graphics shown).
  void Forget();

 private:
  struct Cursor {
    int row = -1;  // -1: unknown
    int column = -1;
  };
  // The terminal's row of a row of the page.
  int TerminalRow(int row) const;
  void MoveTo(int row, int column, std::string& out);
  void WriteCell(int row, int column, uint8_t code, uint8_t attribute, std::string& out);
  void PlaceCursor(const Machine& machine, std::string& out);

  static constexpr uint32_t kUnknownLook = 0x10000;  // no cell looks like this
  bool true_colour_;
  PageLayout layout_;
  std::vector<uint32_t> shown_;  // code | attribute << 8 of each cell; empty: nothing known
  int attribute_ = -1;           // the SGR state the terminal is in; -1: unknown
  Cursor at_;                    // in the terminal's own rows and columns
  int cursor_shown_ = -1;        // 1 shown, 0 hidden, -1 unknown
};

}  // namespace pc
