// What the terminal shows of the machine: the text page as cells, graphics as an image (sixel,
// kitty or half blocks), or, in a terminal smaller than the text page, a note asking for more
// room. It makes the bytes; the host sends them.
#pragma once

#include <string>

#include "platform/frame.h"
#include "platform/hosts/terminal_image.h"
#include "platform/hosts/terminal_text.h"
#include "platform/machine.h"

namespace pc {

class TerminalDisplay {
 public:
  explicit TerminalDisplay(ImageProtocol protocol) : protocol_(protocol) {}

  // The bytes that make the terminal show the machine's screen as of now; empty when it does.
  std::string Update(const Machine& machine);
  // The terminal's size changed (or is first known).
  void Resize(const TerminalSize& size);
  // Whether the terminal is too small for the text page.
  bool TooSmall() const { return size_.columns < kTextColumns || size_.rows < kTextRows; }
  // The terminal lost what it showed: the next update draws everything.
  void Forget();
  ImageProtocol protocol() const { return protocol_; }
  // Whether graphics were shown as half blocks at some time of the run.
  bool UsedHalfBlocks() const { return used_half_blocks_; }

 private:
  std::string UpdateGraphics(const Machine& machine);
  std::string TooSmallNote() const;

  ImageProtocol protocol_;
  TerminalSize size_;
  TextPainter text_;
  HalfBlockPainter blocks_;
  Frame shown_frame_;     // the last image sent; empty: none
  bool cleared_ = false;  // the screen was cleared for what it shows now
  bool in_text_ = true;   // what the terminal shows: the text page or graphics
  bool showing_note_ = false;
  bool used_half_blocks_ = false;
};

}  // namespace pc
