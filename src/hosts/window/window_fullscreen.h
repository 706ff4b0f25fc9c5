// Fullscreen where no window manager answers SDL's request (a bare X server, a kiosk): SDL then
// believes its window covers the screen while the X window keeps its old size and place, and
// the picture would be cropped. There the host moves and sizes the X window itself.
#pragma once

struct SDL_Window;
struct SDL_Rect;

namespace pc {

// Makes the X window cover its display (fullscreen) or take the windowed place, when it runs on
// X without a window manager; nothing elsewhere.
void PlaceWithoutWindowManager(SDL_Window* window, bool fullscreen, const SDL_Rect& windowed);

}  // namespace pc
