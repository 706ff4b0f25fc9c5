// What the terminal shows of the machine: the text page as cells, graphics as an image (sixel or
// kitty) or, in a terminal that shows none, as cells too (the screen's words as text over block
// mosaic), centred on black as on a PC's monitor, or, in a terminal too small for the screen, a
// note that says how to get room. It makes the bytes; the host sends them.
#pragma once

#include <optional>
#include <string>

#include "hosts/common/frame.h"
#include "hosts/terminal/terminal_blocks.h"
#include "hosts/terminal/terminal_cells.h"
#include "hosts/terminal/terminal_image.h"
#include "hosts/terminal/terminal_text.h"
#include "pc/machine.h"

namespace pc {

// What the terminal can show, found out at the start.
struct TerminalLook {
  ImageProtocol protocol = ImageProtocol::kNone;
  BlockKind blocks = BlockKind::kHalfBlocks;  // the picture around the words without images
  bool true_colour = false;  // 24-bit colour (COLORTERM says so): the CGA's own colours
  bool in_tmux = false;      // inside tmux, whose status line takes a row
};

class TerminalDisplay {
 public:
  explicit TerminalDisplay(const TerminalLook& look)
      : look_(look), text_(look.true_colour), cells_(look.blocks) {}

  // The bytes that make the terminal show the machine's screen as of now; empty when it does.
  std::string Update(const Machine& machine);
  // The terminal's size changed (or is first known).
  void Resize(const TerminalSize& size);
  // Whether the last update showed the note instead of the screen: the terminal is too small.
  bool ShowingNote() const { return showing_note_; }
  // The terminal lost what it showed: the next update draws everything.
  void Forget();
  ImageProtocol protocol() const { return look_.protocol; }
  bool true_colour() const { return look_.true_colour; }
  BlockKind blocks() const { return look_.blocks; }
  // Whether graphics were shown as cells at some time of the run.
  bool UsedCells() const { return used_cells_; }

 private:
  // Where the text page goes in this terminal; nothing when it does not fit.
  std::optional<PageLayout> LayoutFor(const Machine& machine) const;
  std::string Clear() const;
  std::string UpdateGraphics(const Machine& machine);
  std::string TooSmallNote() const;

  TerminalLook look_;
  TerminalSize size_;
  TextPainter text_;
  GraphicsCellPainter cells_;
  Frame shown_frame_;     // the last image sent; empty: none
  PageLayout layout_;     // where the text page stands now
  bool cleared_ = false;  // the screen was cleared for what it shows now
  bool in_text_ = true;   // what the terminal shows: the text page or graphics
  bool showing_note_ = false;
  bool used_cells_ = false;
};

}  // namespace pc
