// Painting the text page as terminal cells. The terminal's own cursor doubles as the write
// position, so it is moved only where a changed cell is not right after the last one written.
#include "platform/hosts/terminal_text.h"

#include <array>

#include "platform/cp437.h"
#include "platform/frame.h"

namespace pc {
namespace {

// The CGA orders its colour bits blue, green, red; ANSI orders them red, green, blue.
int AnsiColor(uint8_t cga_color) {
  return ((cga_color & 1) << 2) | (cga_color & 2) | ((cga_color & 4) >> 2);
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

}  // namespace

std::string SgrOfAttribute(uint8_t attribute) {
  uint8_t foreground = attribute & 0x0F;
  int fg = (foreground & 8 ? 90 : 30) + AnsiColor(foreground & 7);
  int bg = 40 + AnsiColor((attribute >> 4) & 7);
  std::string sgr = "0;" + std::to_string(fg) + ";" + std::to_string(bg);
  if (attribute & 0x80) sgr += ";5";
  return sgr;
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

void TextPainter::Forget() {
  shown_.clear();
  attribute_ = -1;
  at_ = {};
  cursor_shown_ = -1;
}

void TextPainter::MoveTo(int row, int column, std::string& out) {
  if (at_.row == row && at_.column == column) return;
  out += CursorTo(row, column);
  at_ = {row, column};
}

void TextPainter::WriteCell(int row, int column, uint8_t code, uint8_t attribute,
                            std::string& out) {
  MoveTo(row, column, out);
  if (attribute_ != attribute) {
    out += "\x1b[" + SgrOfAttribute(attribute) + "m";
    attribute_ = attribute;
  }
  out += CellTexts()[code];
  // Without autowrap the terminal's cursor stays on the last column.
  at_.column = column + 1 < kTextColumns ? column + 1 : -1;
}

void TextPainter::PlaceCursor(const Machine& machine, std::string& out) {
  bool visible = CursorVisible(machine.cursor_type) && machine.cursor_row < kTextRows &&
                 machine.cursor_column < kTextColumns;
  if (visible) MoveTo(machine.cursor_row, machine.cursor_column, out);
  if (cursor_shown_ != static_cast<int>(visible)) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursor_shown_ = visible;
  }
}

std::string TextPainter::Update(const Machine& machine) {
  std::string out;
  if (shown_.empty()) shown_.assign(kTextRows * kTextColumns, kUnknownLook);
  for (int row = 0; row < kTextRows; ++row) {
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
