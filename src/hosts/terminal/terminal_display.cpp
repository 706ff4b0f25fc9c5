// The terminal's picture of the machine. A change of mode, size or layout starts from a screen
// cleared to black; graphics are sent whole when their frame changed, as no image protocol
// updates part of one. In a terminal one row short of the text page (80x24, the usual size) the
// page is shown without one of two equal blank rows, which leaves out nothing it shows, and
// graphics shown as cells without a row that holds no words.
#include "hosts/terminal/terminal_display.h"

#include <algorithm>

namespace pc {
namespace {

constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kDeleteImages[] = "\x1b_Ga=d\x1b\\";
constexpr int kKittyImageId = 1;

}  // namespace

void TerminalDisplay::Resize(const TerminalSize& size) {
  size_ = size;
  Forget();
}

void TerminalDisplay::Forget() {
  text_.Forget();
  cells_.Forget();
  shown_frame_ = {};
  cleared_ = false;
  showing_note_ = false;
}

// The whole terminal black, as the border of a PC's monitor, whatever the terminal's own
// background: spaces written, as not every terminal clears in the colour in force.
std::string TerminalDisplay::Clear() const {
  std::string out = look_.protocol == ImageProtocol::kKitty ? kDeleteImages : "";
  out += "\x1b[0m\x1b[2J\x1b[" + BlackBackground(look_.true_colour) + "m";
  const std::string row(static_cast<std::size_t>(std::max(size_.columns, 0)), ' ');
  for (int r = 0; r < size_.rows; ++r) out += CursorTo(r, 0) + row;
  return out;
}

std::optional<PageLayout> TerminalDisplay::LayoutFor(const Machine& machine) const {
  if (size_.columns < kTextColumns || size_.rows < kTextRows - 1) return std::nullopt;
  PageLayout layout;
  layout.left = (size_.columns - kTextColumns) / 2;
  if (size_.rows >= kTextRows) {
    layout.top = (size_.rows - kTextRows) / 2;
    return layout;
  }
  layout.left_out_row = RowToLeaveOut(machine, layout_.left_out_row);
  if (!layout.left_out_row) return std::nullopt;
  return layout;
}

std::string TerminalDisplay::TooSmallNote() const {
  std::string note = "Zirkopan needs a terminal of 80x25; this one is " +
                     std::to_string(size_.columns) + "x" + std::to_string(size_.rows) +
                     ". Make it larger to play on, or press Esc or Ctrl-C to leave.";
  if (look_.in_tmux && size_.rows < kTextRows) {
    note += " Inside tmux its status line takes a row: tmux set status off gives it back.";
  }
  // Word by word on lines as wide as the terminal, so that nothing is cut.
  std::string out = std::string("\x1b[0m\x1b[2J") + kHideCursor;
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
  bool text = machine.mode == VideoMode::kText80;
  std::optional<PageLayout> layout = LayoutFor(machine);
  // Graphics fit in the page's width and a height one row short of it, as images scale.
  bool fits =
      text ? layout.has_value() : size_.columns >= kTextColumns && size_.rows >= kTextRows - 1;
  if (!fits) {
    if (showing_note_) return "";
    Forget();
    showing_note_ = true;
    return TooSmallNote();
  }
  std::string out;
  if (showing_note_ || text != in_text_ || !cleared_ || (text && *layout != layout_)) {
    Forget();
    out += Clear();
    cleared_ = true;
    in_text_ = text;
  }
  if (text) {
    layout_ = *layout;
    out += text_.Update(machine, layout_);
  } else {
    out += UpdateGraphics(machine);
  }
  return out;
}

std::string TerminalDisplay::UpdateGraphics(const Machine& machine) {
  Frame frame = RenderFrame(machine, true, false);
  Viewport view = ImageViewport(size_, frame.width_px, frame.height_px);
  if (look_.protocol == ImageProtocol::kNone || view.width_px == 0) {
    used_cells_ = true;
    std::string cells = cells_.Update(machine, frame, size_);
    return cells.empty() ? cells : kHideCursor + cells;
  }
  if (frame == shown_frame_) return "";
  shown_frame_ = frame;
  Frame image = ScaleFrame(frame, view);
  std::string out =
      kHideCursor + CursorTo(view.y_px / size_.cell_height_px, view.x_px / size_.cell_width_px);
  out += look_.protocol == ImageProtocol::kSixel ? EncodeSixel(image)
                                                 : EncodeKitty(image, kKittyImageId);
  return out;
}

}  // namespace pc
