// The terminal's picture of the machine. A change of mode or size starts from a cleared screen;
// graphics are sent whole when their frame changed, as no image protocol updates part of one.
#include "platform/hosts/terminal_display.h"

#include <algorithm>

namespace pc {
namespace {

constexpr char kClear[] = "\x1b[0m\x1b[2J";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kDeleteImages[] = "\x1b_Ga=d\x1b\\";
constexpr int kKittyImageId = 1;

}  // namespace

void TerminalDisplay::Resize(const TerminalSize& size) {
  size_ = size;
  Forget();
}

// Returns the display and both painters to an unknown screen. in_text_ can keep its value, since a
// false cleared_ is enough to make the next drawing Update clear and send everything.
void TerminalDisplay::Forget() {
  text_.Forget();
  blocks_.Forget();
  shown_frame_ = {};
  cleared_ = false;
}

// Fills lines greedily: at width 10, "Zirkopan" (8) plus a space and "needs" would make 14, so
// "needs" opens the next line. Lines beyond the terminal's height are dropped.
std::string TerminalDisplay::TooSmallNote() const {
  std::string note = "Zirkopan needs a terminal of 80x25; this one is " +
                     std::to_string(size_.columns) + "x" + std::to_string(size_.rows) +
                     ". Make it larger to play on.";
  // Word by word on lines as wide as the terminal, so that nothing is cut.
  std::string out = std::string(kClear) + kHideCursor;
  std::size_t width = static_cast<std::size_t>(std::max(size_.columns, 1));
  int row = 0;
  std::string line;
  std::size_t start = 0;
  while (start < note.size() && row < size_.rows) {
    std::size_t end = note.find(' ', start);
    if (end == std::string::npos) end = note.size();
    std::string word = note.substr(start, std::min(end - start, width));
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += CursorTo(row++, 0) + line;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty() && row < size_.rows) out += CursorTo(row, 0) + line;
  return out;
}

std::string TerminalDisplay::Update(const Machine& machine) {
  if (TooSmall()) {
    // The note goes out once, then nothing until there is room. The Forget below makes the game's
    // return start from a cleared screen, so none of the note stays behind.
    if (showing_note_) return "";
    showing_note_ = true;
    Forget();
    return TooSmallNote();
  }
  showing_note_ = false;
  bool text = machine.mode == VideoMode::kText80;
  std::string out;
  if (text != in_text_ || !cleared_) {
    if (protocol_ == ImageProtocol::kKitty) out += kDeleteImages;
    out += kClear;
    Forget();
    // Set after Forget, which resets it; in the other order every update would clear the screen
    // again.
    cleared_ = true;
    in_text_ = text;
  }
  out += text ? text_.Update(machine) : UpdateGraphics(machine);
  return out;
}

std::string TerminalDisplay::UpdateGraphics(const Machine& machine) {
  Frame frame = RenderFrame(machine, true, false);
  if (frame == shown_frame_) return "";
  shown_frame_ = frame;
  Viewport view = ImageViewport(size_, frame.width_px, frame.height_px);
  // The view is empty when the cell size in pixels is unknown; half blocks need only the number of
  // cells.
  if (protocol_ == ImageProtocol::kHalfBlocks || view.width_px == 0) {
    used_half_blocks_ = true;
    return kHideCursor + blocks_.Update(frame, size_);
  }
  Frame image = ScaleFrame(frame, view);
  // The cursor stands on whole cells, so the remainder is dropped: y 40 with cells 16 high gives
  // row 2, 8 pixels above the view's top.
  std::string out =
      kHideCursor + CursorTo(view.y_px / size_.cell_height_px, view.x_px / size_.cell_width_px);
  out +=
      protocol_ == ImageProtocol::kSixel ? EncodeSixel(image) : EncodeKitty(image, kKittyImageId);
  return out;
}

}  // namespace pc
