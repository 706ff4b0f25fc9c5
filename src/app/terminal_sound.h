// The terminal's tones on the sound card. The card, and with it the window's module and SDL, is
// opened at the first tone, on a thread of its own: a run that sounds nothing loads none of it,
// and the game does not wait for the card; a tone under way when it is ready sounds from then on.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "hosts/sound_card/sound_card.h"

namespace app {

class TerminalSound {
 public:
  // Opens the card into tones; false, with error set, when there is none to be had.
  using Opener = std::function<bool(pc::SoundCardTones& tones, std::string& error)>;

  explicit TerminalSound(Opener open_card);
  ~TerminalSound();  // waits for an opening under way
  TerminalSound(const TerminalSound&) = delete;
  TerminalSound& operator=(const TerminalSound&) = delete;

  // The speaker takes freq_hz (0: silent) at at_ns (steady clock). From the host's thread.
  void Tone(int64_t at_ns, uint16_t freq_hz);
  // Lets the card rest while the speaker is silent; when to call again, if at all.
  std::optional<int64_t> Rest(int64_t now_ns);
  // Whether the card is open, and why it could not be had ("" while it is or may still be).
  bool IsOpen() const;
  std::string Failure() const;

 private:
  void OpenCard();

  Opener open_card_;
  mutable std::mutex mutex_;  // guards what follows, and the card's calls
  std::thread opener_;
  bool opening_started_ = false;
  bool open_ = false;
  uint16_t freq_hz_ = 0;  // the speaker as last asked
  pc::SoundCardTones tones_;
  std::string failure_;
};

}  // namespace app
