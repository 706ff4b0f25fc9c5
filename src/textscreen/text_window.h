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
