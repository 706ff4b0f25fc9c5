// The text page in a terminal: each cell as its code page 437 character in UTF-8 with the 16
// colours and blinking through SGR, the hardware cursor where the game put it. Only cells that
// differ from what the terminal shows are written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace pc {

// The SGR parameters of a text attribute: foreground, background and blink.
std::string SgrOfAttribute(uint8_t attribute);

// The sequence that moves the terminal's cursor to row and column, both from 0.
std::string CursorTo(int row, int column);

// Whether the BIOS cursor type shows a cursor on the CGA's 8-line cell.
bool CursorVisible(uint16_t cursor_type);

class TextPainter {
 public:
  // The bytes that bring the terminal from what it shows to the machine's text page and cursor;
  // empty when it shows that already.
  std::string Update(const Machine& machine);
  // The terminal no longer shows what was written (cleared, resized, graphics shown).
  void Forget();

 private:
  struct Cursor {
    int row = -1;  // -1: unknown
    int column = -1;
  };
  void MoveTo(int row, int column, std::string& out);
  void WriteCell(int row, int column, uint8_t code, uint8_t attribute, std::string& out);
  void PlaceCursor(const Machine& machine, std::string& out);

  static constexpr uint32_t kUnknownLook = 0x10000;  // no cell looks like this
  std::vector<uint32_t> shown_;  // code | attribute << 8 of each cell; empty: nothing known
  int attribute_ = -1;           // the SGR state the terminal is in; -1: unknown
  Cursor at_;
  int cursor_shown_ = -1;  // 1 shown, 0 hidden, -1 unknown
};

}  // namespace pc
