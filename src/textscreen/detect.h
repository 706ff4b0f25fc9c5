// What the program finds out about the display and the processor when it starts. The emulated PC
// has one colour adapter in 80x25 text mode and a 386-class processor, so that is what is found.
#pragma once

#include <cstdint>

// Fills the state below and the shared state of the text window operations.
void DetectDisplay();
// Sets CpuClass.
void CheckProcessor();

// Display kinds of PrimaryDisplay and SecondaryDisplay.
constexpr uint8_t kNoDisplay = 0;
constexpr uint8_t kMonochromeDisplay = 1;
constexpr uint8_t kColourGraphicsDisplay = 2;
constexpr uint8_t kEgaColourDisplay = 4;
constexpr uint8_t kEgaMonochromeDisplay = 5;

extern uint8_t VideoMode;  // BIOS video mode at start-up, bit 7 cleared
extern uint8_t ActivePage;
extern uint8_t ScreenRows;
extern uint16_t PageSize;  // bytes of one text page
extern uint8_t MaxPage;    // highest text page number
extern uint8_t MachineId;  // model byte at F000:FFFE
extern uint8_t PrimaryDisplay;
extern uint8_t SecondaryDisplay;
extern bool Ps2VideoBios;  // the display combination query was answered
extern bool Is3270Pc;
extern uint8_t Adapter3270;
extern uint8_t EgaSwitches;
extern uint16_t ConvertibleInfo;
extern uint8_t HerculesKind;  // 0: no Hercules card
// Cursor types: start scan line high, end scan line low.
extern uint16_t StartCursor;
extern uint16_t UnderlineCursor;
extern uint16_t HalfBlockCursor;
extern uint16_t BlockCursor;
extern uint8_t CpuClass;  // 0 8086, 1 80186, 2 80286, 3 80386 or later
