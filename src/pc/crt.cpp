// The console library over the emulated PC: the text page at B800, the BIOS cursor, the clock,
// the speaker, the keyboard buffer and the run-time's random generator.
#include "pc/crt.h"

#include <algorithm>

#include "pc/host.h"
#include "pc/machine.h"
#include "pc/power_on.h"

bool CheckBreak = true;

namespace {

// The attribute the console found at start-up: light grey on black.
constexpr uint8_t kStartAttr = 0x07;
// The BIOS beep for a bell character.
constexpr uint16_t kBellHz = 896;
constexpr uint16_t kBellMs = 200;

struct ConsoleState {
  uint8_t text_attr = kStartAttr;
  bool scan_pending = false;  // the second code of an extended key waits for the next ReadKey
  uint8_t pending_scan = 0;
  uint32_t rand_seed = 0;
};

ConsoleState console;

pc::Machine& M() {
  return pc::TheMachine();
}

// The one place the machine's time moves: to the end of a Delay, or on by the time a key wait
// lived through. It never goes back.
void ClockReaches(pc::Machine& machine, uint64_t time_ms) {
  machine.now_ms = std::max(machine.now_ms, time_ms);
}

uint8_t* Cell(int column0, int row0) {
  return &M().b800[static_cast<std::size_t>((row0 * pc::kTextColumns + column0) * 2)];
}

void ScrollUp() {
  uint8_t* page = M().b800.data();
  constexpr std::size_t kRowBytes = pc::kTextColumns * 2;
  std::copy(page + kRowBytes, page + pc::kTextPageBytes, page);
  for (int column = 0; column < pc::kTextColumns; ++column) {
    uint8_t* cell = Cell(column, pc::kTextRows - 1);
    cell[0] = ' ';
    cell[1] = console.text_attr;
  }
}

void LineFeed() {
  pc::Machine& machine = M();
  if (machine.cursor_row + 1 < pc::kTextRows) {
    ++machine.cursor_row;
  } else {
    ScrollUp();
  }
}

// A host with a bell of its own (the terminal's) rings it instead of the speaker; the beep's
// length passes all the same, so the timing stays the same everywhere.
void RingBell() {
  pc::Machine& machine = M();
  if (machine.host != nullptr && machine.host->RingBell(machine)) {
    Delay(kBellMs);
    return;
  }
  pc::SetSpeaker(kBellHz);
  Delay(kBellMs);
  pc::SetSpeaker(0);
}

void PutCharacter(uint8_t ch) {
  pc::Machine& machine = M();
  switch (ch) {
    case 7:
      RingBell();
      return;
    case 8:
      if (machine.cursor_column > 0) --machine.cursor_column;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      machine.cursor_column = 0;
      return;
    default:
      break;
  }
  uint8_t* cell = Cell(machine.cursor_column, machine.cursor_row);
  cell[0] = ch;
  cell[1] = console.text_attr;
  if (++machine.cursor_column >= pc::kTextColumns) {
    machine.cursor_column = 0;
    LineFeed();
  }
}

}  // namespace

void TextMode(uint8_t /*mode*/) {
  pc::SetVideoMode(pc::VideoMode::kText80);
  M().cursor_type = 0x0607;  // the BIOS sets the default cursor with every mode switch
  console.text_attr = kStartAttr;
}

void ClrScr() {
  for (int row = 0; row < pc::kTextRows; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      uint8_t* cell = Cell(column, row);
      cell[0] = ' ';
      cell[1] = console.text_attr;
    }
  }
  M().cursor_column = 0;
  M().cursor_row = 0;
}

void GotoXY(int column, int row) {
  if (column < 1 || column > pc::kTextColumns || row < 1 || row > pc::kTextRows) return;
  M().cursor_column = static_cast<uint8_t>(column - 1);
  M().cursor_row = static_cast<uint8_t>(row - 1);
}

int WhereX() {
  return M().cursor_column + 1;
}
int WhereY() {
  return M().cursor_row + 1;
}

void TextColor(uint8_t color) {
  console.text_attr = static_cast<uint8_t>((console.text_attr & 0x70) | (color & 0x0F));
  if (color > 0x0F) console.text_attr |= 0x80;
}

void TextBackground(uint8_t color) {
  console.text_attr = static_cast<uint8_t>((console.text_attr & 0x8F) | ((color & 0x07) << 4));
}

uint8_t TextAttrNow() {
  return console.text_attr;
}

void Write(std::string_view text) {
  for (char ch : text) PutCharacter(static_cast<uint8_t>(ch));
}

void Delay(uint16_t ms) {
  pc::Machine& machine = M();
  uint64_t deadline_ms = machine.now_ms + ms;
  if (machine.host != nullptr) machine.host->AdvanceTo(machine, deadline_ms);
  ClockReaches(machine, deadline_ms);
}

void Sound(uint16_t hz) {
  if (hz != 0) pc::SetSpeaker(hz);
}

void NoSound() {
  pc::SetSpeaker(0);
}

bool KeyPressed() {
  pc::Machine& machine = M();
  if (console.scan_pending) return true;
  if (machine.host != nullptr) machine.host->Poll(machine);
  return !machine.keys.Empty();
}

char ReadKey() {
  pc::Machine& machine = M();
  if (console.scan_pending) {
    console.scan_pending = false;
    return static_cast<char>(console.pending_scan);
  }
  while (machine.keys.Empty()) {
    if (machine.host == nullptr) throw pc::ProgramEnd{3, "zirkopan: no keyboard"};
    const uint64_t lived_ms = machine.host->WaitForKey(machine);
    ClockReaches(machine, machine.now_ms + lived_ms);
  }
  pc::Key key = machine.keys.Pop();
  if (key.ascii == 0) {
    console.scan_pending = true;
    console.pending_scan = key.scan;
  }
  return static_cast<char>(key.ascii);
}

void Randomize() {
  uint32_t hundredths = pc::TimeOfDayHundredths();
  uint32_t hours = hundredths / 360000, minutes = hundredths / 6000 % 60;
  uint32_t seconds = hundredths / 100 % 60, rest = hundredths % 100;
  console.rand_seed = ((hours << 8 | minutes) << 16) | (seconds << 8 | rest);
}

uint16_t Random(uint16_t range) {
  console.rand_seed = console.rand_seed * 134775813u + 1u;
  return static_cast<uint16_t>((uint64_t{console.rand_seed} * range) >> 32);
}

std::string NumberText(int32_t value, int width, int capacity) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  if (static_cast<int>(digits.size()) > capacity) digits.resize(static_cast<std::size_t>(capacity));
  return digits;
}

void Halt(int exit_code) {
  throw pc::ProgramEnd{exit_code, ""};
}

void HaltAtBreak() {
  throw pc::ProgramEnd{0, "", true};
}

namespace pc {

void ResetConsole() {
  console = ConsoleState{};
  CheckBreak = true;
}

void FailIo(const std::string& what, const std::string& file) {
  throw ProgramEnd{1, "zirkopan: " + what + " " + file};
}

}  // namespace pc
