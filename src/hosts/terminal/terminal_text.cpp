// Painting the text page as terminal cells. The terminal's own cursor doubles as the write
// position, so it is moved only where a changed cell is not right after the last one written.
#include "hosts/terminal/terminal_text.h"

#include <array>

#include "hosts/common/frame.h"
#include "pc/cga.h"
#include "pc/cp437.h"

namespace pc {
namespace {

// The CGA orders its colour bits blue, green, red; ANSI orders them red, green, blue.
int AnsiColor(uint8_t cga_color) {
  return ((cga_color & 1) << 2) | (cga_color & 2) | ((cga_color & 4) >> 2);
}

std::string TrueColour(int sgr, uint8_t cga_color) {
  uint32_t rgb = kCgaColors[cga_color & 0x0F];
  return std::to_string(sgr) + ";2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF);
}

// The UTF-8 of every code page 437 code, as the text dump shows them.
const std::array<std::string, 256>& CellTexts() {
  static const std::array<std::string, 256> texts = [] {
    std::array<std::string, 256> t;
    for (int code = 0; code < 256; ++code)
      AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(code)), t[code]);
    return t;
  }();
  return texts;
}

uint8_t CodeAt(const Machine& machine, int row, int column) {
  return machine.b800[static_cast<std::size_t>((row * kTextColumns + column) * 2)];
}

uint8_t AttributeAt(const Machine& machine, int row, int column) {
  return machine.b800[static_cast<std::size_t>((row * kTextColumns + column) * 2 + 1)];
}

// The background a cell shows, when its character shows nothing (NUL, space and code 255 are
// blank in every font); nothing for a cell with something on it. Blinking blanks blink nothing.
std::optional<int> BlankIn(const Machine& machine, int row, int column) {
  uint8_t code = CodeAt(machine, row, column);
  if (code != 0 && code != ' ' && code != 0xFF) return std::nullopt;
  return (AttributeAt(machine, row, column) >> 4) & 7;
}

// The one colour a row shows everywhere, when it is blank; nothing otherwise.
std::optional<int> BlankRow(const Machine& machine, int row) {
  std::optional<int> colour = BlankIn(machine, row, 0);
  for (int column = 1; colour && column < kTextColumns; ++column) {
    if (BlankIn(machine, row, column) != colour) return std::nullopt;
  }
  return colour;
}

bool CursorShownOn(const Machine& machine, int row) {
  return CursorVisible(machine.cursor_type) && machine.cursor_row == row &&
         machine.cursor_column < kTextColumns;
}

bool CanLeaveOut(const Machine& machine, int row) {
  if (row < 1 || row >= kTextRows || CursorShownOn(machine, row)) return false;
  std::optional<int> colour = BlankRow(machine, row);
  return colour && BlankRow(machine, row - 1) == colour;
}

}  // namespace

std::string SgrOfAttribute(uint8_t attribute, bool true_colour) {
  uint8_t foreground = attribute & 0x0F;
  uint8_t background = (attribute >> 4) & 7;
  std::string sgr = "0;";
  if (true_colour) {
    sgr += TrueColour(38, foreground) + ";" + TrueColour(48, background);
  } else {
    sgr += std::to_string((foreground & 8 ? 90 : 30) + AnsiColor(foreground & 7)) + ";" +
           std::to_string(40 + AnsiColor(background));
  }
  if (attribute & 0x80) sgr += ";5";
  return sgr;
}

std::string BlackBackground(bool true_colour) {
  return true_colour ? TrueColour(48, 0) : "40";
}

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

bool CursorVisible(uint16_t cursor_type) {
  if (cursor_type & kCursorHiddenBit) return false;
  int start = (cursor_type >> 8) & 0x1F;
  int end = cursor_type & 0x1F;
  // A start below the cell's 8 lines shows nothing unless the cursor wraps around.
  return start < 8 || start > end;
}

std::optional<int> RowToLeaveOut(const Machine& machine, std::optional<int> leaving_out) {
  if (leaving_out && CanLeaveOut(machine, *leaving_out)) return leaving_out;
  for (int row = kTextRows - 1; row >= 1; --row) {
    if (CanLeaveOut(machine, row)) return row;
  }
  return std::nullopt;
}

std::string PageForScrollback(const Machine& machine, bool true_colour) {
  int rows = 0;
  for (int row = 0; row < kTextRows; ++row) {
    if (BlankRow(machine, row) != 0 || CursorShownOn(machine, row)) rows = row + 1;
  }
  std::string out;
  for (int row = 0; row < rows; ++row) {
    int attribute = -1;
    for (int column = 0; column < kTextColumns; ++column) {
      uint8_t cell_attribute = AttributeAt(machine, row, column);
      if (cell_attribute != attribute) {
        out += "\x1b[" + SgrOfAttribute(cell_attribute, true_colour) + "m";
        attribute = cell_attribute;
      }
      out += CellTexts()[CodeAt(machine, row, column)];
    }
    // Back to the terminal's own colours before the line ends, so that no colour runs on.
    out += "\x1b[0m\r\n";
  }
  return out;
}

void TextPainter::Forget() {
  shown_.clear();
  attribute_ = -1;
  at_ = {};
  cursor_shown_ = -1;
}

int TextPainter::TerminalRow(int row) const {
  return layout_.top + row - (layout_.left_out_row && row > *layout_.left_out_row ? 1 : 0);
}

void TextPainter::MoveTo(int row, int column, std::string& out) {
  if (at_.row == row && at_.column == column) return;
  out += CursorTo(row, column);
  at_ = {row, column};
}

void TextPainter::WriteCell(int row, int column, uint8_t code, uint8_t attribute,
                            std::string& out) {
  MoveTo(TerminalRow(row), layout_.left + column, out);
  if (attribute_ != attribute) {
    out += "\x1b[" + SgrOfAttribute(attribute, true_colour_) + "m";
    attribute_ = attribute;
  }
  out += CellTexts()[code];
  // Without autowrap the terminal's cursor stays on the last column, which may be this one.
  at_.column = column + 1 < kTextColumns ? layout_.left + column + 1 : -1;
}

void TextPainter::PlaceCursor(const Machine& machine, std::string& out) {
  bool visible = CursorShownOn(machine, machine.cursor_row) && machine.cursor_row < kTextRows &&
                 machine.cursor_row != layout_.left_out_row;
  if (visible) MoveTo(TerminalRow(machine.cursor_row), layout_.left + machine.cursor_column, out);
  if (cursor_shown_ != static_cast<int>(visible)) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = visible;
  }
}

std::string TextPainter::Update(const Machine& machine, const PageLayout& layout) {
  if (layout != layout_) Forget();
  layout_ = layout;
  std::string out;
  if (shown_.empty()) shown_.assign(kTextRows * kTextColumns, kUnknownLook);
  for (int row = 0; row < kTextRows; ++row) {
    if (row == layout_.left_out_row) continue;
    for (int column = 0; column < kTextColumns; ++column) {
      std::size_t cell = static_cast<std::size_t>(row * kTextColumns + column);
      uint8_t code = machine.b800[cell * 2];
      uint8_t attribute = machine.b800[cell * 2 + 1];
      uint32_t look = static_cast<uint32_t>(code | attribute << 8);
      if (shown_[cell] == look) continue;
      WriteCell(row, column, code, attribute, out);
      shown_[cell] = look;
    }
  }
  PlaceCursor(machine, out);
  return out;
}

}  // namespace pc
