// The terminal host: the game in the terminal it was started in, over SSH too. Text screens as
// cells, graphics as sixel or kitty images (where neither is there, as cells too: the screen's
// words as text over block mosaic), keys in raw mode, the wall clock paced as in the window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/key_script.h"
#include "hosts/terminal/terminal_blocks.h"
#include "pc/host.h"

namespace pc {

struct TerminalOptions {
  int in_fd = 0;   // the keys
  int out_fd = 1;  // the screen
  // A key script, played on the virtual clock as the headless host does; once its last keys are
  // in, the keyboard takes over on the wall clock.
  std::vector<ScriptEvent> keys;
  std::optional<uint64_t> max_time_ms;  // end there with exit code 124
  // The sound card, when the game runs on the player's own machine: the speaker takes freq_hz
  // (0: silent) at the given wall time. Nothing: silent.
  std::function<void(std::chrono::steady_clock::time_point at, uint16_t freq_hz)> tones;
  // Called on the host's thread whenever it wakes, so that the sound card can be paused and then
  // closed while the speaker is silent; says when it wants to be called next, if at all.
  // WakeTerminalHost wakes the host when the speaker falls silent.
  std::function<std::optional<std::chrono::steady_clock::time_point>()> quiet;
  // The mosaic of graphics in a terminal without images; nothing: sextants in a terminal known to
  // draw them itself (KnownToDrawSextants), half blocks elsewhere.
  std::optional<BlockKind> blocks;
};

// Whether the environment names a terminal that draws the sextants itself rather than from a
// font that may lack them: kitty, foot or WezTerm, also as the terminal a tmux server was
// started in.
bool KnownToDrawSextants();

// Whether the program runs in a terminal reached over SSH, whose sound card is not the player's.
bool OverSsh();

// Whether standard input and output are both terminals, as a default host needs.
bool OnATerminal();

// Wakes the terminal host from its wait, from any thread (a signal handler too).
void WakeTerminalHost();

// The terminal host, or nothing with error set when there is no terminal to take over.
std::unique_ptr<Host> MakeTerminalHost(TerminalOptions options, std::string& error);

}  // namespace pc
