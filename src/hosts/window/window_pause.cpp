// The window's pause rule, apart from SDL so that it can be checked case by case.
#include "hosts/window/window_pause.h"

namespace pc {

PauseState NextPauseState(PauseState state, PauseEvent event, bool keep_running) {
  switch (event) {
    case PauseEvent::kPauseKey:
      state.by_player = !state.by_player;
      break;
    case PauseEvent::kMinimised:
      state.minimised = true;
      break;
    case PauseEvent::kRestored:
      state.minimised = false;
      break;
    case PauseEvent::kFocusLost:
      state.unfocused = !keep_running;
      break;
    case PauseEvent::kFocusGained:
      state.unfocused = false;
      break;
  }
  return state;
}

}  // namespace pc
