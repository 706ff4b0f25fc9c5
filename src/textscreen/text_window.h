// Direct operations on the 80x25 colour text screen: fill, recolour, save and restore
// rectangles of cells, write a string with one attribute, hide and show the cursor.
#pragma once

#include <cstdint>
#include <string_view>

void InitTextScreen();

void FillRegion(uint8_t row, uint8_t col, uint8_t height, uint8_t width, int16_t attr, char ch);
void SetRegionAttr(uint8_t row, uint8_t col, uint8_t height, uint8_t width, int16_t attr);
void SaveRegion(uint8_t row, uint8_t col, uint8_t height, uint8_t width, uint8_t* buffer);
void RestoreRegion(uint8_t row, uint8_t col, uint8_t height, uint8_t width, const uint8_t* buffer);
void WriteAt(uint8_t row, uint8_t col, int16_t attr, std::string_view text);
void SetCursorShape(uint16_t shape);

// Extras the game does not call, on the same addressing.
// Writes text centred between col_left and col_right; an odd spare cell goes to the right.
void WriteCentred(uint8_t row, uint8_t col_left, uint8_t col_right, int16_t attr,
                  std::string_view text);
// Writes text from the cell after the last one a fill or write touched.
void WriteAtWritePos(int16_t attr, std::string_view text);
// The cursor type the BIOS keeps: start scan line (with the display bits) high, end line low.
uint16_t ReadCursorType();
void SetCursorLines(uint8_t start_line, uint8_t end_line);

// The state the operations share, found once by InitTextScreen.
extern uint16_t VideoSegment;  // B800 hex: colour text memory
extern uint8_t ScreenColumns;  // cells per row
extern uint16_t PageOffset;    // byte offset of the page addressed; always page 0
extern bool SnowCheck;         // retrace synchronisation; never needed on this machine
extern uint16_t WritePos;      // offset (from PageOffset) of the cell after the last one touched
