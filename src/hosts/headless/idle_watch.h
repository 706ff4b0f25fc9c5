// How the headless host tells a wait only a key can end from one that ends by itself, once the
// key script is used up: the game keeps asking for a key, shows nothing new and leaves the
// speaker alone.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "pc/machine.h"

namespace pc {

// The one wait of the game that asks for keys and ends by itself is the word timer: its figure
// steps every 2.2 s, and with sound on each step sounds. Other sequences call the speaker (every
// tone ends with NoSound, with sound off too) or reach a key poll with a new screen.
constexpr uint64_t kLongestSameMs = 10000;

class IdleWatch {
 public:
  // The speaker was called (a tone, a silence): the game is going on by itself.
  void SpeakerCalled(uint64_t now_ms) { last_new_ms_ = now_ms; }
  // Called at every key poll after the last key: true when for kLongestSameMs every poll has
  // found the screen (mode, colours, cursor, video memory) as at an earlier one and the speaker
  // was not called.
  bool OnlyAKeyCanEnd(const Machine& machine);

 private:
  std::unordered_set<uint64_t> seen_;
  uint64_t last_new_ms_ = 0;
};

}  // namespace pc
