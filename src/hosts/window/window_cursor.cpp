// Hiding and showing the mouse cursor through SDL.
#include "hosts/window/window_cursor.h"

#include <SDL.h>

namespace pc {

void WindowCursor::Hide() {
  // A repeated call keeps the first position, which Moved compares with.
  if (hidden_) return;
  hidden_ = true;
  SDL_GetGlobalMouseState(&hidden_at_x_px_, &hidden_at_y_px_);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
}

void WindowCursor::Moved() {
  if (!hidden_) return;
  int x_px = 0, y_px = 0;
  SDL_GetGlobalMouseState(&x_px, &y_px);
  // Both positions are on the desktop, so a window moving under a resting pointer leaves them
  // equal.
  if (x_px == hidden_at_x_px_ && y_px == hidden_at_y_px_) return;
  hidden_ = false;
  SDL_ShowCursor(SDL_ENABLE);
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
}

}  // namespace pc
