// The graphics library the game draws with, over the CGA memory of the emulated PC: the CGA
// driver in its 320x200 four-colour mode (palette CGAC2: green, red, brown), lines, bars, text in
// the 8x8 code page 437 font, and screen images.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int CGA = 1;
constexpr int CGAC2 = 2;

constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;
constexpr int CloseDotFill = 11;

constexpr int SolidLn = 0;
constexpr int UserBitLn = 4;
constexpr int NormWidth = 1;

constexpr int DefaultFont = 0;
constexpr int HorizDir = 0;

constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int TopText = 2;

constexpr int NormalPut = 0;

// The driver compiled into the program; RegisterBGIdriver takes its address.
extern const uint8_t CgaDriver[];

int RegisterBGIdriver(const void* driver);  // a driver number, negative on failure
void InitGraph(int& driver, int& mode, std::string_view path);
void CloseGraph();  // back to the text mode in force before InitGraph
void ClearDevice();

void SetBkColor(int color);  // 0..15: the colour shown for pixel value 0
int GetBkColor();
void SetColor(int color);  // 0..3
int GetColor();
void SetFillStyle(int pattern, int color);
void SetLineStyle(int style, uint16_t pattern, int thickness);
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horizontal, int vertical);

void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void OutTextXY(int x, int y, std::string_view text);
void Bar(int x1, int y1, int x2, int y2);
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
void Rectangle(int x1, int y1, int x2, int y2);
void Line(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
void LineTo(int x, int y);

uint16_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, uint8_t* bitmap);
void PutImage(int x, int y, const uint8_t* bitmap, int op);

namespace pc {
// The library's state before InitGraph, as at program start; for PowerOn.
void ResetGraphics();
}  // namespace pc
