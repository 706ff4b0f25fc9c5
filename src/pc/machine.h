// The emulated PC: video memory, video mode, BIOS cursor word, keyboard buffer, speaker and clock.
// Video memory is the truth: the graphics library, the sprite drawer, the picture display and the
// text screen all write these bytes; hosts only read them to show a frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "pc/cga.h"
#include "pc/drawn_words.h"

namespace pc {

class Host;

// B800: the CGA's 16 KB. The 80x25 text page lies at offset 0; the four-colour mode's two banks
// are laid out in cga.h.
constexpr std::size_t kVideoBytes = 0x4000;
constexpr std::size_t kTextPageBytes = 4000;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

static_assert(sizeof(VideoBytes) == kVideoBytes, "the kept words read the whole of B800");

// A000: display memory of the EGA and VGA modes the picture display can select.
constexpr std::size_t kA000Bytes = 0x10000;

enum class VideoMode : uint8_t {
  kText80 = 0x03,  // 80x25 colour text
  kCga320 = 0x04,  // 320x200, four colours
  kEga640 = 0x10,  // 640x350, sixteen colours in four planes
  kVga320 = 0x13,  // 320x200, 256 colours, linear
};

struct Key {
  uint8_t ascii = 0;  // 0 for an extended key
  uint8_t scan = 0;   // the second code ReadKey delivers after a 0
};

// The BIOS keyboard buffer: 15 keys, as on the PC; a key typed into a full buffer is dropped.
class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;
  bool Push(Key key);  // false when the key was dropped
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }
  Key Pop();
  Key At(std::size_t index) const { return keys_[index]; }  // 0: the oldest

 private:
  std::deque<Key> keys_;
};

// The display memories, 336 KB, without initialisers of their own: the one machine is a static
// object whose memory is zero until written, so what a run never shows (the EGA and VGA planes, in
// most runs) is never touched, and the first power-on writes none of it.
struct DisplayMemory {
  std::array<uint8_t, kVideoBytes> b800;
  std::array<std::array<uint8_t, kA000Bytes>, 4> ega_planes;  // mode 10 hex, plane 0 first
  std::array<uint8_t, kA000Bytes> vga_linear;                 // mode 13 hex
};

// Everything else, as at power-on.
struct MachineState {
  uint8_t ega_map_mask = 0x0F;  // sequencer map mask: planes enabled for writing
  uint8_t ega_read_map = 0;     // graphics controller read map select
  std::array<uint8_t, 16> ega_palette{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

  VideoMode mode = VideoMode::kText80;
  uint8_t background = 0;   // CGA colour register: the colour (0..15) shown for pixel value 0
  uint8_t cga_palette = 0;  // 0: green, red, brown (the CGAC2 palette)

  uint16_t cursor_type = 0x0607;  // BIOS word 0040:0060: start scan line high, end line low
  uint8_t cursor_column = 0;      // hardware cursor, counted from 0
  uint8_t cursor_row = 0;

  KeyboardBuffer keys;
  uint16_t speaker_hz = 0;  // 0: silent

  uint64_t now_ms = 0;  // the one clock: only the console library's Delay and ReadKey move it
  Host* host = nullptr;

  // Beside video memory, never in it: the strings and labels of the graphics screen, which
  // ReadScreenWords (screen_words.h) reads.
  DrawnWords drawn_words;
  std::string words_language;  // the words' language as the program said it (words_language.h)
};

struct Machine : DisplayMemory, MachineState {};

// The single machine the program runs on; its display memory is zero until written.
Machine& TheMachine();

// Clears all display memory, as a machine powered on again has it.
void ClearDisplayMemory(Machine& machine);

// Switches the video mode as the BIOS does: the display memory of the new mode is cleared.
void SetVideoMode(VideoMode mode);

// Starts the speaker at freq_hz (0 silences it) and tells the host, stamped with the clock; every
// call is told, also one that changes nothing, so the speaker log shows each of the game's calls.
void SetSpeaker(uint16_t freq_hz);

}  // namespace pc
