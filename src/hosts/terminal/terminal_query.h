// What the terminal can show, asked once at the start: the kitty graphics query, the cell size
// report and the primary device attributes (whose 4 means sixel). Every terminal answers the
// device attributes, so their answer closes the exchange.
#pragma once

#include <string_view>

namespace pc {

// The questions, the device attributes last.
extern const char kTerminalQuestions[];

struct TerminalReplies {
  bool complete = false;  // the device attributes have come
  bool kitty = false;
  bool sixel = false;
  int cell_width_px = 0;  // 0: not reported
  int cell_height_px = 0;
};

// Reads the replies in bytes (all that came so far).
TerminalReplies ParseReplies(std::string_view bytes);

}  // namespace pc
