// Display and processor detection for the emulated PC: there is no video BIOS to ask, no ports to
// probe and no flags register to test, so the machine's one configuration is reported directly.
#include "textscreen/detect.h"

#include "pc/machine.h"
#include "textscreen/text_window.h"

uint8_t VideoMode = 0x03;
uint8_t ActivePage = 0;
uint8_t ScreenRows = 25;
uint16_t PageSize = 4000;
uint8_t MaxPage = 3;
uint8_t MachineId = 0xFF;
uint8_t PrimaryDisplay = kColourGraphicsDisplay;
uint8_t SecondaryDisplay = kNoDisplay;
bool Ps2VideoBios = false;
bool Is3270Pc = false;
uint8_t Adapter3270 = 0;
uint8_t EgaSwitches = 0;
uint16_t ConvertibleInfo = 0;
uint8_t HerculesKind = 0;
uint16_t StartCursor = 0x0607;
uint16_t UnderlineCursor = 0x0607;
uint16_t HalfBlockCursor = 0x0407;
uint16_t BlockCursor = 0x0007;
uint8_t CpuClass = 3;

namespace {

constexpr uint8_t kCgaScanLines = 8;  // scan lines of a character cell in the CGA's text modes

// A CGA in mode 3 (80x25 colour text), the card the machine has; an IBM PC model byte.
void ReadVideoState() {
  VideoMode = static_cast<uint8_t>(pc::VideoMode::kText80);
  ScreenColumns = pc::kTextColumns;
  ActivePage = 0;
  MachineId = 0xFF;
  VideoSegment = 0xB800;
  PrimaryDisplay = kColourGraphicsDisplay;
  SecondaryDisplay = kNoDisplay;
  MaxPage = 3;
  Ps2VideoBios = false;
  Is3270Pc = false;
  Adapter3270 = 0;
  EgaSwitches = 0;
  ConvertibleInfo = 0;
  HerculesKind = 0;
}

void SetCursorTypes() {
  StartCursor = pc::TheMachine().cursor_type;
  UnderlineCursor = (kCgaScanLines - 2) << 8 | (kCgaScanLines - 1);
  HalfBlockCursor = (kCgaScanLines / 2) << 8 | (UnderlineCursor & 0xFF);
  BlockCursor = kCgaScanLines - 1;
}

}  // namespace

// The emulated CGA shows no snow, so the operations never wait for the retrace.
void DetectDisplay() {
  ReadVideoState();
  SnowCheck = false;
  PageOffset = 0;
  WritePos = 0;
  ScreenRows = pc::kTextRows;
  PageSize = static_cast<uint16_t>(ScreenRows * ScreenColumns * 2);
  SetCursorTypes();
}

void CheckProcessor() {
  CpuClass = 3;
}
