// The text window operations: they read and write the cells of the colour text page directly,
// never through the console library, and never move its cursor.
#include "textscreen/text_window.h"

#include "pc/machine.h"
#include "textscreen/detect.h"

uint16_t VideoSegment = 0xB800;
uint8_t ScreenColumns = 80;
uint16_t PageOffset = 0;
bool SnowCheck = false;
uint16_t WritePos = 0;

namespace {

// Offsets are 16-bit, as in the segment. The CGA repeats its 16 KB in the 32 KB from B800 on; here
// the whole 64 KB segment repeats it, so an offset past the card lands on a copy of its memory.
uint8_t& ScreenByte(uint16_t offset) {
  return pc::TheMachine().b800[offset % pc::kVideoBytes];
}

uint16_t CellOffset(uint8_t row, uint8_t col) {
  return static_cast<uint16_t>(PageOffset + ((row - 1) * ScreenColumns + (col - 1)) * 2);
}

// Bytes from the end of a rectangle's row to the start of its next row.
uint16_t RowGap(uint8_t width) {
  return static_cast<uint16_t>((ScreenColumns - width) * 2);
}

void NoteWritePos(uint16_t end_offset) {
  WritePos = static_cast<uint16_t>((end_offset - PageOffset) & 0xFFFE);
}

// Calls store(offset of the cell) for every cell of the rectangle, row by row; returns the
// offset after the last cell.
template <typename Store>
uint16_t WalkRegion(uint8_t row, uint8_t col, uint8_t height, uint8_t width, Store store) {
  uint16_t offset = CellOffset(row, col);
  for (int r = 0; r < height; ++r) {
    if (r > 0) offset = static_cast<uint16_t>(offset + RowGap(width));
    for (int c = 0; c < width; ++c) {
      store(offset);
      offset = static_cast<uint16_t>(offset + 2);
    }
  }
  return offset;
}

// A negative attr keeps the cell's attribute.
void StoreCell(uint16_t offset, int16_t attr, char ch) {
  ScreenByte(offset) = static_cast<uint8_t>(ch);
  if (attr >= 0) ScreenByte(offset + 1) = static_cast<uint8_t>(attr);
}

// Stores text cell by cell from offset on.
void WriteCells(uint16_t offset, int16_t attr, std::string_view text) {
  if (text.empty()) return;
  for (const char ch : text) {
    StoreCell(offset, attr, ch);
    offset = static_cast<uint16_t>(offset + 2);
  }
  NoteWritePos(offset);
}

}  // namespace

void InitTextScreen() {
  DetectDisplay();
  CheckProcessor();
}

void FillRegion(uint8_t row, uint8_t col, uint8_t height, uint8_t width, int16_t attr, char ch) {
  if (height == 0 || width == 0) return;
  const auto end =
      WalkRegion(row, col, height, width, [&](uint16_t offset) { StoreCell(offset, attr, ch); });
  NoteWritePos(end);
}

void SetRegionAttr(uint8_t row, uint8_t col, uint8_t height, uint8_t width, int16_t attr) {
  if (height == 0 || width == 0 || attr < 0) return;
  const auto end = WalkRegion(row, col, height, width, [&](uint16_t offset) {
    ScreenByte(offset + 1) = static_cast<uint8_t>(attr);
  });
  NoteWritePos(end);
}

void SaveRegion(uint8_t row, uint8_t col, uint8_t height, uint8_t width, uint8_t* buffer) {
  if (height == 0 || width == 0) return;
  WalkRegion(row, col, height, width, [&](uint16_t offset) {
    *buffer++ = ScreenByte(offset);
    *buffer++ = ScreenByte(offset + 1);
  });
}

void RestoreRegion(uint8_t row, uint8_t col, uint8_t height, uint8_t width, const uint8_t* buffer) {
  if (height == 0 || width == 0) return;
  WalkRegion(row, col, height, width, [&](uint16_t offset) {
    ScreenByte(offset) = *buffer++;
    ScreenByte(offset + 1) = *buffer++;
  });
}

void WriteAt(uint8_t row, uint8_t col, int16_t attr, std::string_view text) {
  WriteCells(CellOffset(row, col), attr, text);
}

// The display bits are bits 5 and 6 of the start line (01 hidden); the scan lines stay.
void SetCursorShape(uint16_t shape) {
  pc::Machine& machine = pc::TheMachine();
  const uint16_t scan_lines = machine.cursor_type & 0x9FFF;
  machine.cursor_type = static_cast<uint16_t>(scan_lines | (shape & 0x6000));
}

void WriteCentred(uint8_t row, uint8_t col_left, uint8_t col_right, int16_t attr,
                  std::string_view text) {
  const int room = col_right - col_left + 1 - static_cast<int>(text.size());
  WriteAt(row, static_cast<uint8_t>(col_left + room / 2), attr, text);
}

void WriteAtWritePos(int16_t attr, std::string_view text) {
  WriteCells(static_cast<uint16_t>(PageOffset + WritePos), attr, text);
}

uint16_t ReadCursorType() {
  return pc::TheMachine().cursor_type;
}

void SetCursorLines(uint8_t start_line, uint8_t end_line) {
  pc::TheMachine().cursor_type = static_cast<uint16_t>(start_line << 8 | end_line);
}
