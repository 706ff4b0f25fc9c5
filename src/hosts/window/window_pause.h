// What holds the game still in the window: the player's own pause (the Pause key), the window
// minimised, and the window without the keyboard's focus. Each hold is lifted only by its own
// opposite, so showing the window again never lifts a pause the player set.
#pragma once

namespace pc {

struct PauseState {
  bool by_player = false;  // Pause pressed; Pause again lifts it
  bool minimised = false;
  bool unfocused = false;  // another window has the keyboard (unless the game keeps running)
};

enum class PauseEvent { kPauseKey, kMinimised, kRestored, kFocusLost, kFocusGained };

// The holds after event. With keep_running, losing the focus holds nothing.
PauseState NextPauseState(PauseState state, PauseEvent event, bool keep_running);

// Whether anything holds the game.
inline bool Held(const PauseState& state) {
  return state.by_player || state.minimised || state.unfocused;
}

}  // namespace pc
