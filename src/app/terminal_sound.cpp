// The terminal's sound card, opened at the first tone on a thread of its own. The card's calls
// are made under one lock, from whichever thread holds it, so they never overlap.
#include "app/terminal_sound.h"

#include "hosts/common/steady_ns.h"

namespace app {

TerminalSound::TerminalSound(Opener open_card) : open_card_(std::move(open_card)) {}

TerminalSound::~TerminalSound() {
  if (opener_.joinable()) opener_.join();
}

void TerminalSound::Tone(int64_t at_ns, uint16_t freq_hz) {
  std::lock_guard lock(mutex_);
  if (open_) {
    tones_.change(at_ns, freq_hz);
    return;
  }
  freq_hz_ = freq_hz;
  if (freq_hz == 0 || opening_started_) return;
  opening_started_ = true;
  opener_ = std::thread(&TerminalSound::OpenCard, this);
}

std::optional<int64_t> TerminalSound::Rest(int64_t now_ns) {
  std::lock_guard lock(mutex_);
  if (!open_) return std::nullopt;
  return tones_.rest(now_ns);
}

bool TerminalSound::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::string TerminalSound::Failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void TerminalSound::OpenCard() {
  pc::SoundCardTones tones;
  std::string error;
  const bool opened = open_card_(tones, error);
  std::lock_guard lock(mutex_);
  if (!opened) {
    failure_ = error.empty() ? "no sound card" : error;
    return;
  }
  tones_ = std::move(tones);
  open_ = true;
  if (freq_hz_ != 0) tones_.change(pc::SteadyNowNs(), freq_hz_);
}

}  // namespace app
