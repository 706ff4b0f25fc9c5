// The emulated PC's single machine and the BIOS-level changes to it: video mode switches and the
// speaker, both of which the host is told about.
#include "pc/machine.h"

#include <algorithm>

#include "pc/host.h"

namespace pc {

bool KeyboardBuffer::Push(Key key) {
  if (keys_.size() >= kCapacity) return false;
  keys_.push_back(key);
  return true;
}

// The buffer must hold a key: front and pop_front on an empty deque are undefined, so check Empty
// first.
Key KeyboardBuffer::Pop() {
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

void ClearDisplayMemory(Machine& machine) {
  machine.b800.fill(0);
  for (auto& plane : machine.ega_planes) plane.fill(0);
  machine.vga_linear.fill(0);
}

void SetVideoMode(VideoMode mode) {
  Machine& machine = TheMachine();
  machine.mode = mode;
  machine.background = 0;
  // The EGA and VGA cases leave b800 as it was, so strings kept from the old screen would still
  // match their pixels there.
  machine.drawn_words.Clear();
  switch (mode) {
    case VideoMode::kText80:
      // Character and attribute bytes alternate, so this blanks all 8192 cells of the 16 KB, not
      // just the 2000 on the visible page.
      for (std::size_t i = 0; i < kVideoBytes; i += 2) {
        machine.b800[i] = ' ';
        machine.b800[i + 1] = 0x07;
      }
      machine.cursor_column = 0;
      machine.cursor_row = 0;
      break;
    case VideoMode::kCga320:
      machine.b800.fill(0);
      break;
    case VideoMode::kEga640:
      for (auto& plane : machine.ega_planes) plane.fill(0);
      machine.ega_map_mask = 0x0F;
      break;
    case VideoMode::kVga320:
      machine.vga_linear.fill(0);
      break;
  }
}

void SetSpeaker(uint16_t freq_hz) {
  Machine& machine = TheMachine();
  machine.speaker_hz = freq_hz;
  // The new frequency is stored first, so the host can read it from the machine; with no host,
  // only the state changes.
  if (machine.host != nullptr) machine.host->SpeakerChanged(machine);
}

}  // namespace pc
