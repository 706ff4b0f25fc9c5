// Any music string of up to 255 characters, played twice (the player's settings carry over from
// one string to the next) on the virtual clock, with keys waiting that the notes throw away.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "sound/music.h"

namespace {
// Longer than two strings of the longest notes at the slowest tempo.
constexpr uint64_t kBeyondAnyTuneMs = 24ull * 60 * 60 * 1000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string music(reinterpret_cast<const char*>(data), std::min(size, kMaxMusicChars));
  pc::HeadlessOptions options;
  // The last key lies beyond any tune's end, so the script is never used up while a tune
  // plays: a long silence is then not taken for a wait that only a key can end.
  options.keys = {{0, {{'A', 0x1E}, {0, 0x3B}, {' ', 0x39}}},
                  {500, {{'Z', 0x2C}}},
                  {kBeyondAnyTuneMs, {{'Z', 0x2C}}}};
  pc::HeadlessHost host(std::move(options));
  fuzz::PowerOn(host);
  InitMusic();
  try {
    PlayString(music);
    PlayString(music);
  } catch (const pc::ProgramEnd&) {
    fuzz::Require(false, "only Ctrl-C ends a tune, and no key was typed");
  }
  fuzz::Require(Octave >= 0 && Octave <= 7, "the octave stays 0..7");
  fuzz::Require(DefaultLength >= 1 && DefaultLength <= 64, "the note length stays 1..64");
  fuzz::Require(Tempo >= 32 && Tempo <= 255, "the tempo stays 32..255");
  fuzz::Require(Articulation >= 6 && Articulation <= 8, "the articulation stays 6..8");
  pc::TheMachine().host = nullptr;
  return 0;
}
